#pragma once
// espeak-ng 1.51 keeps about 200 characters of phonemes for one word and
// drops the rest of it without a word: "wwww..." is heard to its 18th letter,
// a word of consonants it spells to some 40, a word it reads to some 130,
// twenty emoji to about the twelfth. So a word that may come to that much is
// measured with eSpeak's own reading, and cut where one of its words would
// come to more than kLongestWordPhonemes; blanks stand at the cuts.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kel::espeak {

// The most phoneme characters eSpeak may make of a text, far above what it
// usually makes: an ASCII character at most 16 (a digit of a long number
// about 14), a Latin letter 20 (a letter's name with its mark), any other
// character 64 (a symbol's long name), and phoneme input ("[[...]]") two
// for each of its own. A text within a bound by this needs no measuring.
size_t MostPhonemes(std::wstring_view text, bool phonemeInput);

// A long word is measured in pieces of at most this many characters.
constexpr size_t kLongestMeasuredPiece = 48;
// Well under the 200 eSpeak keeps.
constexpr size_t kLongestWordPhonemes = 150;

// The phoneme characters of the longest word eSpeak makes of a text.
using LongestWordPhonemes = std::function<size_t(const std::wstring& text)>;

// text with every word (a run without blanks; with phonemeInput, none of
// what stands between "[[" and "]]") that could be too long and that measure
// finds too long cut into pieces that are not, at a mark or a change between
// letters and digits near the middle where there is one.
std::wstring CutLongWords(std::wstring_view text, bool phonemeInput, const LongestWordPhonemes& measure);

} // namespace kel::espeak
