#pragma once
// The character classes fragment preparation tests.
namespace sembrel {

// Letters of the Arabic block, without its digits and the marks around them
// (U+0660-066C) and without the extended digits (U+06F0-06F9).
constexpr bool IsArabicScriptLetter(wchar_t c) {
    return (c >= 0x060C && c <= 0x065F) || (c >= 0x066D && c <= 0x06EF) || (c >= 0x06FA && c <= 0x06FE);
}

// For turning visual order back into logical order the presentation forms
// (and anything else from U+F001 to U+FFFF) count as Arabic script too. A
// character beyond U+FFFF (an emoji) is no presentation form: in UTF-16 it is
// two surrogates, which lie below U+F000.
constexpr bool CountsAsArabicForReversal(wchar_t c) {
    return IsArabicScriptLetter(c) || (c > 0xF000 && c <= 0xFFFF);
}

// A letter that is spelled out when it is all a request holds.
constexpr bool IsSpellOutLetter(wchar_t c) { return (c >= 0x0621 && c <= 0x065F) || (c >= 0x0670 && c <= 0x06EF); }

constexpr bool IsBlank(wchar_t c) { return c == L'\t' || c == L'\n' || c == L'\r' || c == L' '; }

} // namespace sembrel
