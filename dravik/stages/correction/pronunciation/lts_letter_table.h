#pragma once
// The letters the letter-to-sound model reads: per character its class code
// (below 3000 the vowel letters and hamza forms, above 3000 the consonants;
// 0 blanks and the joiner, -1 a short vowel mark or sukun, -2 a tanwin, -3
// the shadda) and the number of its letter group in the model file (1 to
// 32; -1 none).
#include <array>
#include <cstddef>
#include <cstdint>

namespace Dravik {

struct LtsLetterRow {
    wchar_t character;
    int32_t classCode;
    int32_t group;
};

inline constexpr size_t kLtsLetterRowCount = 53;
extern const std::array<LtsLetterRow, kLtsLetterRowCount> LtsLetterTable;

namespace LtsClass {
inline constexpr int32_t kVowelMark = -1; // fatha, damma, kasra, sukun
inline constexpr int32_t kTanwin = -2;
inline constexpr int32_t kShadda = -3;
inline constexpr int32_t kAlef = 1010;
inline constexpr int32_t kAlefMadda = 1020;
inline constexpr int32_t kWaw = 2010;
inline constexpr int32_t kYeh = 2020;
inline constexpr int32_t kHeh = 3320;
inline constexpr int32_t kFirstConsonant = 3000;
} // namespace LtsClass

// Rows with a meaning of their own in the lattice.
inline constexpr int kLtsJoinerRow = 2;

// The phone a mark row stands for: 'a', 'o' or 'e' for the short vowels and
// their tanwin, a blank for sukun; 0 for any other row.
char LtsMarkPhone(int row);

} // namespace Dravik
