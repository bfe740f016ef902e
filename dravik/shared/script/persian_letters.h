#pragma once
// The letters of the Persian script that the stages and the lexicon name.

namespace Dravik {

inline constexpr wchar_t kAlefMadda = 0x0622;
inline constexpr wchar_t kAlef = 0x0627;
inline constexpr wchar_t kHeh = 0x0647;
inline constexpr wchar_t kVav = 0x0648;
inline constexpr wchar_t kYeh = 0x06CC;
inline constexpr wchar_t kShadda = 0x0651;
// The zero-width non-joiner: keeps the parts of a compound word apart
// without a blank.
inline constexpr wchar_t kZwnj = 0x200C;

} // namespace Dravik
