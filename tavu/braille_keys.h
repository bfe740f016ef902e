#pragma once
// The keys braille mode works with, also for the braille program, which on
// an X11 desktop must take them in advance (a hook there cannot keep a key
// from a window).
#include <cstdint>

#include "platform/hook/hook_types.h"

namespace tavu {

// The dot of a braille key (F D S J K L are dots 1 to 6), 0 for other keys.
constexpr int DotOfKey(uint32_t vk) {
    switch (vk) {
    case 'F': return 1;
    case 'D': return 2;
    case 'S': return 3;
    case 'J': return 4;
    case 'K': return 5;
    case 'L': return 6;
    default: return 0;
    }
}

// Keys that braille mode keeps from the focused window: 0x40 to 0x5A and
// 0xBA to 0xE2, except VK_OEM_PLUS and VK_OEM_MINUS.
constexpr bool IsBrailleRelevant(uint32_t vk) {
    if (vk == kel::hook::VK_OEM_PLUS || vk == kel::hook::VK_OEM_MINUS) {
        return false;
    }
    return (vk >= 0x40 && vk <= 0x5A) || (vk >= 0xBA && vk <= 0xE2);
}

} // namespace tavu
