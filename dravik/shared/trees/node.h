#pragma once
// A node of a decision tree: a question with a yes and a no child, or a leaf
// with the value the tree predicts. A node owns its children; copying and
// destroying never recurse, so a tree of any depth is safe.
#include <cstdint>
#include <memory>

#include "dravik/shared/trees/question.h"

class CFeatureCollection;

enum NodeKind : int32_t {
    kQuestionNode = 0,
    kLeafNode = 1,
};

class CNode {
public:
    CNode(CNode* parent, const CQuestion& question);
    CNode(CNode* parent, double value);
    // Deep copy of the node and everything below it; the copy has no parent.
    CNode(const CNode& other);
    CNode& operator=(const CNode&) = delete;
    ~CNode();

    // Attach a deep copy of node as the yes (left) or no (right) child and
    // return the attached copy.
    CNode* AddToLeft(const CNode* node);
    CNode* AddToRight(const CNode* node);

    bool CheckQuery(const CFeatureCollection& collection) const;

    int32_t Kind() const { return kind_; }
    bool IsLeaf() const { return kind_ == kLeafNode; }
    // The question of a question node; null for a leaf.
    const CQuestion* Question() const { return question_.get(); }
    // The value of a leaf.
    double Value() const { return value_; }
    const CNode* Parent() const { return parent_; }
    const CNode* Yes() const { return yes_.get(); }
    const CNode* No() const { return no_.get(); }

private:
    struct PayloadOnly {};
    CNode(const CNode& other, CNode* parent, PayloadOnly);
    CNode* Attach(std::unique_ptr<CNode>& slot, const CNode* node);
    static void Destroy(std::unique_ptr<CNode> node) noexcept;

    int32_t kind_;
    std::unique_ptr<CQuestion> question_;
    double value_ = 0.0;
    CNode* parent_;
    std::unique_ptr<CNode> yes_;
    std::unique_ptr<CNode> no_;
};
