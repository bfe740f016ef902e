#include "dravik/shared/trees/tree_writer.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>

#include "dravik/shared/error/error.h"
#include "dravik/shared/trees/decision_tree.h"
#include "platform/text/numbers.h"

namespace {

const char kPrefix[] = "Error(WriteTreeFile): ";

[[noreturn]] void Fail(const std::string& what) { throw Dravik::CError(std::string(kPrefix) + what); }

// Whole numbers are written out in full ("100000", not "1e+05") for people reading the file.
std::string FormatReal(double value) {
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return kel::text::FormatInteger(int64_t(value));
    return kel::text::FormatDouble(value);
}

// A real threshold must keep a "." or an "e" so that it reads back as real.
std::string FormatRealThreshold(double value) {
    std::string text = FormatReal(value);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string TailOf(const CNode& node, const NodeTail& tail) {
    if (!tail) return "0";
    std::string token = tail(node);
    if (token.empty() || token.find_first_of(" \t\r\n") != std::string::npos)
        Fail("a node's last token must be one word.");
    return token;
}

std::string FormatNode(const CNode& node, const CFeatureCollection& features, const NodeTail& tail) {
    if (node.IsLeaf()) {
        if (!std::isfinite(node.Value())) Fail("a leaf value is not a finite number.");
        return FormatReal(node.Value()) + " " + TailOf(node, tail);
    }
    const CQuestion* question = node.Question();
    if (!question) Fail("a question node has no question.");
    const CtxCommon::CFeature& asked = question->Feature();
    const int32_t index = asked.Index();
    if (index < 1 || index >= features.Count() || !features[index])
        Fail("a question asks about feature " + std::to_string(index) + ", which is not declared.");
    const CtxCommon::CFeatureValue& threshold = asked.Value();
    if (threshold.type != CtxCommon::kRealFeature && threshold.type != CtxCommon::kIntegerFeature)
        Fail("a threshold of feature " + std::to_string(index) + " has an unknown type.");
    if (!question->CanAnswer(features[index]->Type()))
        Fail("operator " + std::to_string(question->Operator()) + " cannot be used on feature " +
             std::to_string(index) + " with that threshold.");
    if (!node.Yes() || !node.No()) Fail("a question on feature " + std::to_string(index) + " lacks a child.");

    std::string line = std::to_string(index) + " " + std::to_string(question->Operator()) + " ";
    if (threshold.type == CtxCommon::kRealFeature) {
        if (!std::isfinite(threshold.real)) Fail("a threshold is not a finite number.");
        line += FormatRealThreshold(threshold.real);
    } else {
        line += std::to_string(threshold.integer);
    }
    return line + " " + TailOf(node, tail);
}

} // namespace

std::string FormatTreeFile(const CFeatureCollection& features, const CNode* root) {
    return FormatTreeFile(features, root, NodeTail());
}

std::string FormatTreeFile(const CFeatureCollection& features, const CNode* root, const NodeTail& tail) {
    const int32_t count = features.Count();
    if (count < 1) Fail("the feature collection has no slots.");
    if (!root) Fail("the tree has no nodes.");

    std::string reals = "r";
    std::string integers = "i";
    for (int32_t i = 1; i < count; ++i) {
        const CtxCommon::CFeature* f = features[i];
        if (!f) Fail("feature " + std::to_string(i) + " is not declared.");
        if (f->Type() == CtxCommon::kRealFeature)
            reals += " " + std::to_string(i);
        else if (f->Type() == CtxCommon::kIntegerFeature)
            integers += " " + std::to_string(i);
        else
            Fail("feature " + std::to_string(i) + " has an unknown type.");
    }

    std::string text = std::to_string(count) + "\n" + reals + "\n" + integers + "\n";
    // Breadth first: the root, then each question node's yes and no child in the order written.
    text += FormatNode(*root, features, tail);
    std::deque<const CNode*> questions;
    if (!root->IsLeaf()) questions.push_back(root);
    while (!questions.empty()) {
        const CNode* node = questions.front();
        questions.pop_front();
        for (const CNode* child : {node->Yes(), node->No()}) {
            text += "\n" + FormatNode(*child, features, tail);
            if (!child->IsLeaf()) questions.push_back(child);
        }
    }
    return text;
}

std::string FormatTreeFile(const CDecisionTree& tree) {
    if (!tree.GetFeatureCollection()) Fail("the tree is not loaded.");
    return FormatTreeFile(*tree.GetFeatureCollection(), tree.Root());
}

void WriteTreeFile(const std::string& path, const CFeatureCollection& features, const CNode* root) {
    WriteTreeFile(path, features, root, NodeTail());
}

void WriteTreeFile(const std::string& path, const CFeatureCollection& features, const CNode* root,
                   const NodeTail& tail) {
    const std::string text = FormatTreeFile(features, root, tail);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            Fail("I can't write " + path);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        Fail("I can't write " + path);
    }
}

void WriteTreeFile(const std::string& path, const CDecisionTree& tree) {
    if (!tree.GetFeatureCollection()) Fail("the tree is not loaded.");
    WriteTreeFile(path, *tree.GetFeatureCollection(), tree.Root());
}
