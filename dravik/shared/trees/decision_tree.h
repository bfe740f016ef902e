#pragma once
// A binary decision tree read from a ".mdl" text file. It predicts a real
// number from a collection of feature values. A caller loads the tree once,
// copies GetFeatureCollection(), and before each prediction fills the copy
// with its current values (LoadValuesFromArraies) and calls Predict.
//
// File format:
//   line 1   N, the size of the feature collection (features 1 to N - 1)
//   line 2   a marker character, then " index" for each real feature
//   line 3   the same for the integer features
//   nodes    one line each, breadth first: the root, then for each question
//            node in reading order its yes child and its no child.
//            question: "index operator threshold tail"; leaf: "value tail".
//            A threshold containing "." or "e" is real, else integer.
//   The file ends right after the last node line, without a line feed.
//
// All failures are thrown as std::string.
#include <cstddef>
#include <memory>
#include <string>

#include "dravik/shared/trees/feature_collection.h"
#include "dravik/shared/trees/node.h"

class CDecisionTree {
public:
    // Larger files are refused; real trees are a few kilobytes.
    static constexpr size_t kMaxFileBytes = 8u << 20;

    CDecisionTree();
    ~CDecisionTree();
    CDecisionTree(const CDecisionTree&) = delete;
    CDecisionTree& operator=(const CDecisionTree&) = delete;
    CDecisionTree(CDecisionTree&&) noexcept;
    CDecisionTree& operator=(CDecisionTree&&) noexcept;

    // Replaces the tree and its collection; a failed load leaves both as they were.
    void LoadTreeFromFile(const std::string& path);

    // The tree's own collection (null until loaded); callers copy it.
    const CFeatureCollection* GetFeatureCollection() const { return features_.get(); }

    // The value of the leaf the collection's values lead to.
    double Predict(const CFeatureCollection* collection) const;

    // The root node (null until loaded, and for a file without node lines).
    const CNode* Root() const { return root_.get(); }

private:
    struct Reader;
    std::unique_ptr<CNode> ReadNextNode(Reader* reader, const CFeatureCollection& features, CNode* parent) const;

    std::unique_ptr<CNode> root_;
    std::unique_ptr<CFeatureCollection> features_;
};
