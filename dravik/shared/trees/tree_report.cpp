#include "dravik/shared/trees/tree_report.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "dravik/shared/trees/decision_tree.h"

namespace {

const char* TypeName(int32_t type) { return type == CtxCommon::kRealFeature ? "real" : "integer"; }

} // namespace

TreeReport DescribeTree(const CDecisionTree& tree) {
    TreeReport report;
    const CFeatureCollection* features = tree.GetFeatureCollection();
    if (!features) {
        report.problems.push_back("no tree is loaded");
        return report;
    }
    report.count = features->Count();
    for (int32_t i = 1; i < report.count; ++i) {
        const CtxCommon::CFeature* f = (*features)[i];
        if (!f)
            report.problems.push_back("feature " + std::to_string(i) + " is declared on neither feature line");
        else if (f->Type() == CtxCommon::kRealFeature)
            report.realFeatures.push_back(i);
        else
            report.integerFeatures.push_back(i);
    }

    const CNode* root = tree.Root();
    if (!root) {
        report.problems.push_back("the file has no node lines");
        return report;
    }
    // Walk in the order the nodes were read, so that the n-th node is on line n + 3.
    std::deque<std::pair<const CNode*, size_t>> pending {{root, 1}};
    size_t ordinal = 0;
    while (!pending.empty()) {
        auto [node, level] = pending.front();
        pending.pop_front();
        ++ordinal;
        report.depth = std::max(report.depth, level);
        if (node->IsLeaf()) {
            ++report.leaves;
            continue;
        }
        ++report.questions;
        const std::string where = "line " + std::to_string(ordinal + 3) + ": ";
        const CQuestion* question = node->Question();
        const int32_t index = question->Feature().Index();
        const CtxCommon::CFeature* asked = (*features)[index];
        if (asked && !question->CanAnswer(asked->Type()))
            report.problems.push_back(where + "operator " + std::to_string(question->Operator()) + " cannot compare " +
                                      TypeName(asked->Type()) + " feature " + std::to_string(index) + " with a " +
                                      TypeName(question->Feature().Type()) + " threshold");
        if (!node->Yes() || !node->No())
            report.problems.push_back(where + "the question on feature " + std::to_string(index) +
                                      " lacks a child (the file ends before it)");
        if (node->Yes()) pending.emplace_back(node->Yes(), level + 1);
        if (node->No()) pending.emplace_back(node->No(), level + 1);
    }
    return report;
}
