#pragma once
// What the US English (0x0409) and the standard Persian (0x0429) keyboard
// layouts make of a key (ToUnicode), and how a window on such a layout reads
// a byte of its ANSI code page (1252 or 1256). Used by the simulated window.
#include <cstdint>

#include "platform/hook/hook_types.h"

namespace kel::testing {

using hook::LayoutId;

// The character of vk with or without Shift; 0 when the key gives none.
wchar_t LayoutCharacter(LayoutId layout, uint32_t vk, bool shift);

// A byte of the layout's ANSI code page as a character; U+FFFD for the bytes
// of the upper half this table does not know.
wchar_t AnsiCharacter(LayoutId layout, uint8_t byte);

} // namespace kel::testing
