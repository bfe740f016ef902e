#include "tools/cart/cart_tree.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "dravik/shared/trees/feature_collection.h"
#include "dravik/shared/trees/node.h"
#include "dravik/shared/trees/tree_writer.h"

namespace Cart {

namespace {

struct Stats {
    size_t n = 0;
    double sum = 0.0;
    double squares = 0.0;

    void Add(double answer) {
        ++n;
        sum += answer;
        squares += answer * answer;
    }
    Stats Minus(const Stats& part) const { return {n - part.n, sum - part.sum, squares - part.squares}; }
    double Mean() const { return n ? sum / static_cast<double>(n) : 0.0; }
    // Squared error around the mean.
    double Error() const { return n ? std::max(0.0, squares - sum * sum / static_cast<double>(n)) : 0.0; }
};

struct Split {
    bool found = false;
    int32_t feature = 0;
    int32_t op = kGreater;
    int32_t threshold = 0;
    double error = 0.0;
};

class Grower {
public:
    Grower(const Samples& samples, const Options& options) : samples_(samples), options_(options) {}

    std::unique_ptr<Node> Grow(std::vector<size_t> indices, size_t depth) const {
        auto node = std::make_unique<Node>();
        Stats all;
        for (size_t i : indices) all.Add(samples_.answers[i]);
        node->count = all.n;
        node->value = all.Mean();
        if (depth >= options_.maxDepth || all.n < 2 * options_.minLeaf || all.Error() <= 0.0) return node;

        const Split split = Best(indices, all);
        if (!split.found) return node;
        std::vector<size_t> yes;
        std::vector<size_t> no;
        for (size_t i : indices) (Answers(split, samples_.rows[i][split.feature - 1]) ? yes : no).push_back(i);
        indices.clear();
        indices.shrink_to_fit();
        node->leaf = false;
        node->feature = split.feature;
        node->op = split.op;
        node->threshold = split.threshold;
        node->yes = Grow(std::move(yes), depth + 1);
        node->no = Grow(std::move(no), depth + 1);
        return node;
    }

private:
    static bool Answers(const Split& split, int32_t value) {
        switch (split.op) {
        case kGreater: return value > split.threshold;
        case kLess: return value < split.threshold;
        default: return value == split.threshold;
        }
    }

    Split Best(const std::vector<size_t>& indices, const Stats& all) const {
        Split best;
        // A split must lower the error by more than rounding could.
        best.error = all.Error() - 1e-9 * std::max(1.0, all.Error());
        std::vector<std::pair<int32_t, size_t>> sorted(indices.size());
        std::vector<int32_t> values;
        std::vector<Stats> groups;
        for (size_t f = 0; f < samples_.featureCount; ++f) {
            for (size_t k = 0; k < indices.size(); ++k) sorted[k] = {samples_.rows[indices[k]][f], indices[k]};
            std::sort(sorted.begin(), sorted.end());
            values.clear();
            groups.clear();
            for (const auto& [value, i] : sorted) {
                if (values.empty() || values.back() != value) {
                    values.push_back(value);
                    groups.emplace_back();
                }
                groups.back().Add(samples_.answers[i]);
            }
            const int32_t slot = static_cast<int32_t>(f + 1);
            const uint8_t allowed = options_.featureOperators.empty() ? (kThresholds | kEquality)
                                                                      : options_.featureOperators[f];
            if ((allowed & kThresholds) && (options_.greater || options_.less)) {
                Stats lower;
                for (size_t k = 0; k + 1 < groups.size(); ++k) {
                    lower.n += groups[k].n;
                    lower.sum += groups[k].sum;
                    lower.squares += groups[k].squares;
                    const Stats upper = all.Minus(lower);
                    if (lower.n < options_.minLeaf || upper.n < options_.minLeaf) continue;
                    const double error = lower.Error() + upper.Error();
                    if (error >= best.error) continue;
                    // The yes side is the one with the larger answers, when both operators may be used.
                    const bool upperYes = !options_.less || (options_.greater && upper.Mean() >= lower.Mean());
                    best = {true, slot, upperYes ? kGreater : kLess, upperYes ? values[k] : values[k + 1], error};
                }
            }
            if ((allowed & kEquality) && options_.equal && groups.size() > 1) {
                for (size_t k = 0; k < groups.size(); ++k) {
                    const Stats rest = all.Minus(groups[k]);
                    if (groups[k].n < options_.minLeaf || rest.n < options_.minLeaf) continue;
                    const double error = groups[k].Error() + rest.Error();
                    if (error >= best.error) continue;
                    best = {true, slot, kEqual, values[k], error};
                }
            }
        }
        return best;
    }

    const Samples& samples_;
    const Options& options_;
};

bool Answers(const Node& node, const std::vector<int32_t>& row) {
    const int32_t value = row.at(static_cast<size_t>(node.feature - 1));
    switch (node.op) {
    case kGreater: return value > node.threshold;
    case kLess: return value < node.threshold;
    default: return value == node.threshold;
    }
}

std::unique_ptr<CNode> LibraryNode(const Node& node, CNode* parent) {
    if (node.leaf) return std::make_unique<CNode>(parent, node.value);
    const CtxCommon::CFeature asked(node.feature, CtxCommon::CFeatureValue::Integer(node.threshold));
    return std::make_unique<CNode>(parent, CQuestion(node.op, &asked));
}

// Copies the children of node under target, noting each library node's sample count.
void AttachChildren(const Node& node, CNode& target, std::unordered_map<const CNode*, size_t>& counts) {
    if (node.leaf) return;
    const auto yes = LibraryNode(*node.yes, nullptr);
    CNode* attachedYes = target.AddToLeft(yes.get());
    counts[attachedYes] = node.yes->count;
    AttachChildren(*node.yes, *attachedYes, counts);
    const auto no = LibraryNode(*node.no, nullptr);
    CNode* attachedNo = target.AddToRight(no.get());
    counts[attachedNo] = node.no->count;
    AttachChildren(*node.no, *attachedNo, counts);
}

std::unique_ptr<CNode> BuildLibraryTree(const Node& root, std::unordered_map<const CNode*, size_t>& counts) {
    auto tree = LibraryNode(root, nullptr);
    counts[tree.get()] = root.count;
    AttachChildren(root, *tree, counts);
    return tree;
}

CFeatureCollection IntegerFeatures(size_t featureCount) {
    CFeatureCollection features(static_cast<int32_t>(featureCount + 1));
    for (size_t i = 1; i <= featureCount; ++i) {
        const CtxCommon::CFeature f(static_cast<int32_t>(i), CtxCommon::CFeatureValue::Integer(0));
        features.AddFeature(&f);
    }
    return features;
}

} // namespace

void Samples::Add(std::vector<int32_t> row, double answer) {
    if (featureCount == 0) featureCount = row.size();
    if (row.size() != featureCount || featureCount == 0)
        throw std::invalid_argument("a sample has " + std::to_string(row.size()) + " features, not " +
                                    std::to_string(featureCount));
    rows.push_back(std::move(row));
    answers.push_back(answer);
}

std::unique_ptr<Node> Train(const Samples& samples, const Options& options) {
    if (samples.Size() == 0) throw std::invalid_argument("there are no samples to learn from");
    if (options.minLeaf == 0) throw std::invalid_argument("the minimum leaf size must be at least 1");
    if (!options.greater && !options.less && !options.equal) throw std::invalid_argument("no operator is allowed");
    if (!options.featureOperators.empty() && options.featureOperators.size() != samples.featureCount)
        throw std::invalid_argument("the operators are given for " + std::to_string(options.featureOperators.size()) +
                                    " features, the samples have " + std::to_string(samples.featureCount));
    std::vector<size_t> all(samples.Size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    return Grower(samples, options).Grow(std::move(all), 0);
}

void MapLeaves(Node& root, const std::function<double(double)>& round) {
    if (root.leaf) {
        root.value = round(root.value);
        return;
    }
    MapLeaves(*root.yes, round);
    MapLeaves(*root.no, round);
}

void MergeEqualLeaves(Node& root) {
    if (root.leaf) return;
    MergeEqualLeaves(*root.yes);
    MergeEqualLeaves(*root.no);
    if (root.yes->leaf && root.no->leaf && root.yes->value == root.no->value) {
        root.leaf = true;
        root.value = root.yes->value;
        root.yes.reset();
        root.no.reset();
    }
}

size_t CountNodes(const Node& root) { return root.leaf ? 1 : 1 + CountNodes(*root.yes) + CountNodes(*root.no); }

double Predict(const Node& root, const std::vector<int32_t>& row) {
    const Node* node = &root;
    while (!node->leaf) node = Answers(*node, row) ? node->yes.get() : node->no.get();
    return node->value;
}

std::unique_ptr<CNode> ToLibraryTree(const Node& root) {
    std::unordered_map<const CNode*, size_t> counts;
    return BuildLibraryTree(root, counts);
}

std::string FormatTree(const Node& root, size_t featureCount) {
    std::unordered_map<const CNode*, size_t> counts;
    const auto tree = BuildLibraryTree(root, counts);
    return FormatTreeFile(IntegerFeatures(featureCount), tree.get(),
                          [&](const CNode& node) { return std::to_string(counts.at(&node)); });
}

void WriteTree(const std::string& path, const Node& root, size_t featureCount) {
    std::unordered_map<const CNode*, size_t> counts;
    const auto tree = BuildLibraryTree(root, counts);
    WriteTreeFile(path, IntegerFeatures(featureCount), tree.get(),
                  [&](const CNode& node) { return std::to_string(counts.at(&node)); });
}

} // namespace Cart
