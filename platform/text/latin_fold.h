#pragma once
// Latin letters as a voice that knows fewer of them can say them: a letter
// with marks as its base letter (its canonical decomposition without the
// marks), and a letter without one by the usual fold (ł l, ø o, œ oe, ß ss,
// ı i, æ ae, þ th), as Unicode's Latin-ASCII transliteration has them. Only
// what has no Latin base is left out, and a combining mark never takes its
// letter with it.
#include <string>
#include <string_view>

namespace kel::text {

// The ASCII letters a letter of U+00C0-U+024F or U+1E00-U+1EFF folds to,
// and the ASCII letter or digit of a fullwidth or mathematical one ("Ａ",
// "𝐰"); empty for any other character and for a letter without a Latin base.
std::string_view AsciiLetters(wchar_t c);

// A character of Latin text: ASCII, Latin-1, the Latin letters of U+0100 to
// U+024F and U+1E00 to U+1EFF, and the combining marks (U+0300 to U+036F)
// that stand on them.
constexpr bool IsLatinText(wchar_t c) {
    return c < 0x0250 || (c >= 0x0300 && c <= 0x036F) || (c >= 0x1E00 && c <= 0x1EFF);
}

// What a voice that reads Latin-1 (Eloquence) is given for a text: each
// Latin-1 character as its byte and every other Latin letter as its ASCII
// letters. Left out: NUL, the controls of Latin-1's upper half and combining
// marks; whatever has no Latin base becomes noBase (left out when 0).
std::string ToSpeakableLatin1(std::wstring_view text, char noBase = '\0');

// Latin-1 text with its letters outside ASCII folded, for a voice that says
// ASCII letters alone (flite): é e, æ ae, ß ss, ø o, þ th. Other bytes stay.
std::string FoldLatin1Letters(std::string_view latin1);

} // namespace kel::text
