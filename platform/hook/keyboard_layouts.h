#pragma once
// What the US English (0x0409) and the standard Persian (0x0429) keyboard
// layouts make of a key (ToUnicode), and how a window on such a layout reads
// a byte of its ANSI code page (1252 or 1256). A desktop whose windows take
// characters rather than virtual keys types what these give; the simulated
// window of the tests reads keys with them. Any other layout reads as US
// English.
#include <cstdint>

#include "platform/hook/hook_export.h"
#include "platform/hook/hook_types.h"

namespace kel::hook {

// The character of vk with or without Shift; 0 when the key gives none.
KEL_HOOK_API wchar_t LayoutCharacter(LayoutId layout, uint32_t vk, bool shift);

// A byte of the layout's ANSI code page as a character; U+FFFD for the bytes
// of the upper half this table does not know.
KEL_HOOK_API wchar_t AnsiCharacter(LayoutId layout, uint8_t byte);

} // namespace kel::hook
