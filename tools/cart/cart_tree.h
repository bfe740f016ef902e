#pragma once
// A small CART trainer: a regression tree over integer features, grown by
// least squared error, written as a ".mdl" file through the library's tree
// writer. Questions compare one feature with a value seen in the samples:
// "greater than" (operator 2), "less than" (3) or "equal to" (4). A leaf
// holds the mean answer of its samples, and each node's last token in the
// file is the number of samples it was learnt from.
//
// Training is deterministic: the same samples and options give the same
// tree, whatever the order of equal candidates (the first feature, then the
// smallest value, then a threshold before an equality wins a tie).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CNode;

namespace Cart {

enum Operator : int32_t {
    kGreater = 2,
    kLess = 3,
    kEqual = 4,
};

struct Options {
    size_t minLeaf = 5;  // samples at least in each leaf
    size_t maxDepth = 8; // questions at most on a path from the root
    bool greater = true; // the operators a question may use
    bool less = true;
    bool equal = true;
};

// Answers and feature rows; row i belongs to answer i, and feature j of a row
// is the tree's slot j + 1.
struct Samples {
    size_t featureCount = 0;
    std::vector<std::vector<int32_t>> rows;
    std::vector<double> answers;

    // Adds one sample; throws std::invalid_argument when the row's length
    // differs from featureCount (set by the first row when it is 0).
    void Add(std::vector<int32_t> row, double answer);
    size_t Size() const { return answers.size(); }
};

struct Node {
    bool leaf = true;
    double value = 0.0;  // a leaf's answer
    int32_t feature = 0; // a question's slot (1 to featureCount)
    int32_t op = kGreater;
    int32_t threshold = 0;
    size_t count = 0; // samples that reached the node
    std::unique_ptr<Node> yes;
    std::unique_ptr<Node> no;
};

// Grows the tree. Throws std::invalid_argument for no samples, a minimum
// leaf of 0 or no operator allowed.
std::unique_ptr<Node> Train(const Samples& samples, const Options& options);

// Replaces every leaf value by round(value).
void MapLeaves(Node& root, const std::function<double(double)>& round);
// A question whose two children are leaves of the same value becomes that
// leaf (bottom up, so whole subtrees of one answer fold away).
void MergeEqualLeaves(Node& root);

size_t CountNodes(const Node& root);
// The answer of the leaf a row leads to.
double Predict(const Node& root, const std::vector<int32_t>& row);

// The tree as the library holds it.
std::unique_ptr<CNode> ToLibraryTree(const Node& root);
// The ".mdl" text: featureCount integer features, no real one.
std::string FormatTree(const Node& root, size_t featureCount);
// Writes it through the library's writer (atomically, refusing a tree the
// reader could not load).
void WriteTree(const std::string& path, const Node& root, size_t featureCount);

} // namespace Cart
