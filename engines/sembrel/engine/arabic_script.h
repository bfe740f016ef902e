#pragma once
// The character classes fragment preparation tests.
namespace sembrel {

// Letters of the Arabic block, without its digits and the marks around them
// (U+0660-066C) and without the extended digits (U+06F0-06F9).
constexpr bool IsArabicScriptLetter(wchar_t c) {
    return (c >= 0x060C && c <= 0x065F) || (c >= 0x066D && c <= 0x06EF) || (c >= 0x06FA && c <= 0x06FE);
}

// For turning visual order back into logical order the Arabic presentation
// forms (A: U+FB50-FDFF, B: U+FE70-FEFF), which only text laid out for
// display holds, count as Arabic script too. Nothing else does: a private-use
// symbol, the replacement character of an invalid byte or an emoji is no sign
// of visual order, and taking it for one spoke a Latin text's words swapped.
constexpr bool IsArabicPresentationForm(wchar_t c) {
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

constexpr bool CountsAsArabicForReversal(wchar_t c) { return IsArabicScriptLetter(c) || IsArabicPresentationForm(c); }

// A letter that is spelled out when it is all a request holds.
constexpr bool IsSpellOutLetter(wchar_t c) { return (c >= 0x0621 && c <= 0x065F) || (c >= 0x0670 && c <= 0x06EF); }

constexpr bool IsBlank(wchar_t c) { return c == L'\t' || c == L'\n' || c == L'\r' || c == L' '; }

} // namespace sembrel
