#pragma once
#include <string>

namespace Dravik {

// Copies text without its vowel marks (U+064B to U+0653: the tanwins, fatha,
// damma, kasra, shadda, sukun and maddah above) into out; true when it had any.
bool StripDiacritics(const std::wstring& text, std::wstring& out);

inline bool IsDiacritic(wchar_t c) { return c >= 0x064B && c <= 0x0653; }

} // namespace Dravik
