#include "dravik/core/pipeline/placeholder_stages.h"

#include "dravik/core/driver/process_text.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x200C; }

bool IsLatin(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

} // namespace

int32_t CPlaceholderTokenDetector::Detect(CProcessText& sentence, const wchar_t* text, int32_t length,
                                          int32_t fragmentIndex, int32_t sourceOffset) {
    int32_t i = 0;
    while (i < length) {
        while (i < length && IsBlank(text[i])) ++i;
        int32_t start = i;
        while (i < length && !IsBlank(text[i])) ++i;
        if (i == start) break;
        std::wstring word(text + start, text + i);
        bool english = IsLatin(word[0]);
        auto result = std::make_unique<Dravik::CWordResult>(word, fragmentIndex, sourceOffset + start,
                                                            static_cast<int16_t>(english ? 1033 : 1065));
        Dravik::CAnalysisValue value;
        value.text = word;
        value.tag = english ? L"@" : L"!";
        result->AddGroup(value);
        sentence.words.push_back(std::move(result));
    }
    return length;
}
