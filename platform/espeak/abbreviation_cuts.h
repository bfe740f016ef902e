#pragma once
// espeak-ng 1.51 gathers the letters of dotted abbreviations into a buffer
// of its own without a bound, and a text with too many of them smashes its
// stack and aborts the whole program. The letters it gathers are single
// letters beside a full stop, blanks between them or not ("x.y.z.", "e.g.",
// "x . y"), and they gather across blanks and clause marks too ("a.b. c.d.,
// e.f."): from about 170 bytes of them, counting each letter's UTF-8 bytes
// and one more, the program dies (85 ASCII letters, 57 two-byte ones). A
// word that hangs on such a letter's dot ("x.wwww...", "a.bcd...", "x .
// wwww...") is gathered whole too, up to its last letter. A letter word, a digit or "[[" ends a gathering, but
// so many other things do not that no rewriting of the text is safe; a new
// request to eSpeak always starts afresh. So a text is spoken
// in pieces, cut before a single letter wherever the letters since the last
// cut would come to more than kAbbreviationBudget bytes, or between the dot
// and a word hanging on it. Anything that may be such a letter counts, so
// the count never falls short of eSpeak's.
#include <cstddef>
#include <string_view>
#include <vector>

namespace kel::espeak {

// Less than half of what aborts eSpeak.
constexpr size_t kAbbreviationBudget = 80;

// The places to cut text at, in order (none for a text eSpeak takes whole).
// With phonemeInput, what stands between "[[" and "]]" is eSpeak's phoneme
// input, read as no letters and never cut.
std::vector<size_t> AbbreviationCuts(std::wstring_view text, bool phonemeInput);

} // namespace kel::espeak
