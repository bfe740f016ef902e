#pragma once
// The Windows language ids (LANGID) the system speaks of: word nodes carry
// them, voices.ini stores the settings program's language as one, and voice
// tokens name them in hexadecimal ("409", "429").
#include "platform/win/win_types.h"

namespace kel::win {

constexpr WORD kLanguageEnglish = 1033; // 0x0409, English (United States)
constexpr WORD kLanguagePersian = 1065; // 0x0429, Persian

} // namespace kel::win
