#pragma once
// The character classes fragment preparation tests.
namespace sembrel {

// Letters of the Arabic block, without its digits and the marks around them
// (U+0660-066C) and without the extended digits (U+06F0-06F9).
constexpr bool IsArabicScriptLetter(wchar_t c) {
    return (c >= 0x060C && c <= 0x065F) || (c >= 0x066D && c <= 0x06EF) || (c >= 0x06FA && c <= 0x06FE);
}

// For turning visual order back into logical order the letters of the
// Arabic presentation forms (general category Lo in A: U+FB50-FDFF and B:
// U+FE70-FEFF), which only text laid out for display holds, count as Arabic
// script too. Nothing else does: the blocks' byte-order mark (U+FEFF), rial
// sign, ornate parentheses and ligature symbols, a private-use symbol or an
// invalid byte's replacement character are no sign of visual order, and
// taking one for it spoke a Latin text's words swapped.
constexpr bool IsArabicPresentationLetter(wchar_t c) {
    return (c >= 0xFB50 && c <= 0xFBB1) || (c >= 0xFBD3 && c <= 0xFD3D) || (c >= 0xFD50 && c <= 0xFD8F) ||
           (c >= 0xFD92 && c <= 0xFDC7) || (c >= 0xFDF0 && c <= 0xFDFB) || (c >= 0xFE70 && c <= 0xFE74) ||
           (c >= 0xFE76 && c <= 0xFEFC);
}

constexpr bool CountsAsArabicForReversal(wchar_t c) { return IsArabicScriptLetter(c) || IsArabicPresentationLetter(c); }

// A letter that is spelled out when it is all a request holds.
constexpr bool IsSpellOutLetter(wchar_t c) { return (c >= 0x0621 && c <= 0x065F) || (c >= 0x0670 && c <= 0x06EF); }

constexpr bool IsBlank(wchar_t c) { return c == L'\t' || c == L'\n' || c == L'\r' || c == L' '; }

} // namespace sembrel
