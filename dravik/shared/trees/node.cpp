#include "dravik/shared/trees/node.h"

#include <string>
#include <utility>
#include <vector>

#include "dravik/shared/error/error.h"

CNode::CNode(CNode* parent, const CQuestion& question)
    : kind_(kQuestionNode), question_(std::make_unique<CQuestion>(question)), parent_(parent) {}

CNode::CNode(CNode* parent, double value) : kind_(kLeafNode), value_(value), parent_(parent) {}

CNode::CNode(const CNode& other, CNode* parent, PayloadOnly) : kind_(other.kind_), parent_(parent) {
    if (kind_ == kQuestionNode && other.question_)
        question_ = std::make_unique<CQuestion>(*other.question_);
    else if (kind_ == kLeafNode)
        value_ = other.value_;
    else
        throw Dravik::CError("Error(CNode::CNode):Type of the input node is false !!!");
}

CNode::CNode(const CNode& other) : CNode(other, nullptr, PayloadOnly {}) {
    // Copy the children with a work list instead of recursion.
    std::vector<std::pair<const CNode*, CNode*>> work {{&other, this}};
    while (!work.empty()) {
        auto [from, to] = work.back();
        work.pop_back();
        if (from->yes_) {
            to->yes_.reset(new CNode(*from->yes_, to, PayloadOnly {}));
            work.emplace_back(from->yes_.get(), to->yes_.get());
        }
        if (from->no_) {
            to->no_.reset(new CNode(*from->no_, to, PayloadOnly {}));
            work.emplace_back(from->no_.get(), to->no_.get());
        }
    }
}

CNode::~CNode() {
    Destroy(std::move(yes_));
    Destroy(std::move(no_));
}

// Rotates yes children up until a node has none, then frees it and goes on
// with its no child: no recursion and no allocation, whatever the depth.
void CNode::Destroy(std::unique_ptr<CNode> node) noexcept {
    while (node) {
        if (node->yes_) {
            std::unique_ptr<CNode> yes = std::move(node->yes_);
            node->yes_ = std::move(yes->no_);
            yes->no_ = std::move(node);
            node = std::move(yes);
        } else {
            std::unique_ptr<CNode> next = std::move(node->no_);
            node.reset();
            node = std::move(next);
        }
    }
}

CNode* CNode::Attach(std::unique_ptr<CNode>& slot, const CNode* node) {
    if (!node) throw Dravik::CError("Error(CNode::AddToLeft):I can't store null node in the tree.");
    if (slot) throw Dravik::CError("Error(CNode::AddToLeft):The node already has a left child.");
    auto copy = std::make_unique<CNode>(*node);
    copy->parent_ = this;
    slot = std::move(copy);
    return slot.get();
}

CNode* CNode::AddToLeft(const CNode* node) { return Attach(yes_, node); }

CNode* CNode::AddToRight(const CNode* node) { return Attach(no_, node); }

bool CNode::CheckQuery(const CFeatureCollection& collection) const {
    if (kind_ != kQuestionNode || !question_)
        throw Dravik::CError("Error(CNode::CheckQuery):leaf nodes doesn't have any question!!!");
    return question_->GetAnswer(collection);
}
