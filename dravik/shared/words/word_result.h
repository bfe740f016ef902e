#pragma once
// One word of a sentence inside the library: its text and place in the
// caller's text, its language, and its candidate readings. Groups are
// alternative segmentations, a group's readings the parts of one segmentation
// in order; reading (0, 0) is the chosen one.
//
// Every (g, i) accessor checks its indices and throws std::out_of_range, which
// the sentence driver catches per stage, so a stage's slip never reads freed
// or foreign memory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dravik/shared/words/analysis_value.h"
#include "dravik/shared/words/language.h"
#include "dravik/shared/words/word_analysis.h"

namespace Dravik {

class CWordResult {
public:
    using Group = std::vector<std::unique_ptr<CWordAnalysis>>;

    CWordResult(std::wstring text, int32_t fragmentIndex, int32_t sourceOffset, int16_t language);
    explicit CWordResult(const CAnalysisValue& value);
    ~CWordResult();
    CWordResult(const CWordResult&) = delete;
    CWordResult& operator=(const CWordResult&) = delete;

    // Readings.
    void AddGroup(const CAnalysisValue& value);
    // Appends to group g; a g at or past the end appends one new group at the end.
    void AddAnalysis(size_t g, const CAnalysisValue& value);
    void RemoveAnalysis(size_t g, size_t i);
    void RemoveGroup(size_t g);
    static void ClearGroup(Group& group);
    size_t GetGroupCount() const { return groups_.size(); }
    size_t GetAnalysisCount(size_t g) const;
    bool HasFirstAnalysis() const { return !groups_.empty() && !groups_[0].empty(); }

    // Word fields.
    std::wstring GetText() const { return text_; }
    void SetText(std::wstring text) { text_ = std::move(text); }
    std::wstring GetEnglishText() const { return englishText_; }
    void SetEnglishText(std::wstring text) { englishText_ = std::move(text); }
    int32_t GetFragmentIndex() const { return fragmentIndex_; }
    int32_t GetSourceOffset() const { return sourceOffset_; }
    void SetSourceOffset(int32_t offset) { sourceOffset_ = offset; }
    // One past the word's last character in the caller's text, or -1 when not
    // known. A word's text can be longer than the text it came from (an
    // expanded ligature), so offsets inside it are kept below this end.
    int32_t GetSourceEnd() const { return sourceEnd_; }
    void SetSourceEnd(int32_t end) { sourceEnd_ = end; }
    // Where the character at textIndex of the word's text came from.
    int32_t SourceOffsetAt(size_t textIndex) const;
    void GetPosition(int32_t& fragmentIndex, int32_t& sourceOffset) const;
    void SetPosition(int32_t fragmentIndex, int32_t sourceOffset);
    int16_t GetLanguage() const { return language_; }
    void SetLanguage(int16_t language) { language_ = language; }
    int16_t GetFlag() const { return flag_; }
    void SetFlag(int16_t flag) { flag_ = flag; }

    // Reading fields.
    std::wstring GetAnalysisText(size_t g, size_t i) const { return At(g, i).text; }
    void SetAnalysisText(size_t g, size_t i, std::wstring v) { At(g, i).text = std::move(v); }
    std::wstring GetSecondText(size_t g, size_t i) const { return At(g, i).secondText; }
    void SetSecondText(size_t g, size_t i, std::wstring v) { At(g, i).secondText = std::move(v); }
    std::wstring GetTag(size_t g, size_t i) const { return At(g, i).tag; }
    void SetTag(size_t g, size_t i, std::wstring v) { At(g, i).tag = std::move(v); }
    std::string GetPhones(size_t g, size_t i) const { return At(g, i).phones; }
    void SetPhones(size_t g, size_t i, std::string v) { At(g, i).phones = std::move(v); }
    std::string GetMarkedTag(size_t g, size_t i) const { return At(g, i).markedTag; }
    void SetMarkedTag(size_t g, size_t i, std::string v) { At(g, i).markedTag = std::move(v); }
    int16_t GetCode(size_t g, size_t i) const { return At(g, i).code; }
    void SetCode(size_t g, size_t i, int16_t v) { At(g, i).code = v; }
    float GetProbability(size_t g, size_t i) const { return At(g, i).probability; }

    // Reading (0, 0).
    std::wstring GetFirstTag() const { return GetTag(0, 0); }
    std::wstring GetFirstSecondText() const { return GetSecondText(0, 0); }
    std::string GetFirstPhones() const { return GetPhones(0, 0); }
    void SetFirstPhones(std::string v) { SetPhones(0, 0, std::move(v)); }
    std::string GetFirstMarkedTag() const { return GetMarkedTag(0, 0); }

private:
    CWordAnalysis& At(size_t g, size_t i);
    const CWordAnalysis& At(size_t g, size_t i) const;

    std::vector<Group> groups_;
    std::wstring text_;
    std::wstring englishText_;
    int32_t fragmentIndex_;
    int32_t sourceOffset_;
    int32_t sourceEnd_ = -1;
    int16_t flag_ = 0;
    int16_t language_;
};

} // namespace Dravik
