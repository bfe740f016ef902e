#pragma once
// The marks that end a sentence. Several of them in a row ("?!", "...",
// "؟؟", and as well with blanks between them: ". . .") are read as one: the
// sentence ends once, with one pause, and asks a question when one of them
// is a question mark. Among other marks that pause ("!?.,;:"), and marks
// not read out between and after them, a sentence ends after the last.
#include <string_view>

namespace Dravik {

inline constexpr wchar_t kArabicQuestionMark = 0x061F;
inline constexpr wchar_t kEllipsis = 0x2026;

constexpr bool IsSentenceMark(wchar_t c) {
    return c == L'.' || c == L'!' || c == L'?' || c == kArabicQuestionMark || c == kEllipsis;
}

// Text of sentence marks only, at least one.
constexpr bool IsSentenceMarks(std::wstring_view text) {
    if (text.empty()) return false;
    for (wchar_t c : text)
        if (!IsSentenceMark(c)) return false;
    return true;
}

// The marks that pause when they are not read out: the sentence marks, and
// a comma, a colon and a semicolon, which divide a sentence.
constexpr bool IsPauseMark(wchar_t c) {
    return IsSentenceMark(c) || c == L',' || c == L'\u060C' || c == L':' || c == L';' || c == L'\u061B';
}

// Text of marks that pause only, at least one.
constexpr bool IsPauseMarks(std::wstring_view text) {
    if (text.empty()) return false;
    for (wchar_t c : text)
        if (!IsPauseMark(c)) return false;
    return true;
}

// A line end keeps marks apart: the marks of two lines are two runs.
constexpr bool IsLineEnd(wchar_t c) { return (c >= L'\n' && c <= L'\r') || c == 0x0085 || c == 0x2028 || c == 0x2029; }

constexpr bool AsksAQuestion(std::wstring_view marks) {
    return marks.find_first_of(L"?\u061F") != std::wstring_view::npos;
}

} // namespace Dravik
