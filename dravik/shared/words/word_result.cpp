#include "dravik/shared/words/word_result.h"

#include <stdexcept>

namespace Dravik {

CWordResult::CWordResult(std::wstring text, int32_t fragmentIndex, int32_t sourceOffset, int16_t language)
    : text_(std::move(text)), fragmentIndex_(fragmentIndex), sourceOffset_(sourceOffset), language_(language) {}

CWordResult::CWordResult(const CAnalysisValue& value)
    : text_(value.text), fragmentIndex_(-1), sourceOffset_(-1), language_(-1) {
    AddGroup(value);
}

CWordResult::~CWordResult() {
    for (Group& g : groups_) ClearGroup(g);
}

void CWordResult::AddGroup(const CAnalysisValue& value) {
    Group group;
    group.push_back(std::make_unique<CWordAnalysis>(value));
    groups_.push_back(std::move(group));
}

void CWordResult::AddAnalysis(size_t g, const CAnalysisValue& value) {
    if (g >= groups_.size()) {
        AddGroup(value);
        return;
    }
    groups_[g].push_back(std::make_unique<CWordAnalysis>(value));
}

void CWordResult::RemoveAnalysis(size_t g, size_t i) {
    At(g, i); // checks both indices
    groups_[g].erase(groups_[g].begin() + static_cast<std::ptrdiff_t>(i));
}

void CWordResult::RemoveGroup(size_t g) {
    if (g >= groups_.size()) throw std::out_of_range("CWordResult::RemoveGroup: no such group");
    ClearGroup(groups_[g]);
    groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(g));
}

void CWordResult::ClearGroup(Group& group) { group.clear(); }

size_t CWordResult::GetAnalysisCount(size_t g) const {
    if (g >= groups_.size()) throw std::out_of_range("CWordResult::GetAnalysisCount: no such group");
    return groups_[g].size();
}

int32_t CWordResult::SourceOffsetAt(size_t textIndex) const {
    const int64_t at = static_cast<int64_t>(sourceOffset_) + static_cast<int64_t>(textIndex);
    if (sourceEnd_ > sourceOffset_ && at >= sourceEnd_) return sourceEnd_ - 1;
    return static_cast<int32_t>(at);
}

void CWordResult::GetPosition(int32_t& fragmentIndex, int32_t& sourceOffset) const {
    fragmentIndex = fragmentIndex_;
    sourceOffset = sourceOffset_;
}

void CWordResult::SetPosition(int32_t fragmentIndex, int32_t sourceOffset) {
    fragmentIndex_ = fragmentIndex;
    sourceOffset_ = sourceOffset;
}

CWordAnalysis& CWordResult::At(size_t g, size_t i) {
    return const_cast<CWordAnalysis&>(static_cast<const CWordResult&>(*this).At(g, i));
}

const CWordAnalysis& CWordResult::At(size_t g, size_t i) const {
    if (g >= groups_.size() || i >= groups_[g].size())
        throw std::out_of_range("CWordResult: no reading at the given group and index");
    return *groups_[g][i];
}

} // namespace Dravik
