#include "platform/hook/scan_codes.h"

#include "platform/hook/hook_types.h"

namespace kel::hook {

uint32_t MapVirtualKey(uint32_t vk) {
    // Letters A..Z in the order of their scan codes' keyboard rows.
    static constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                             0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                             0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    // Keypad 0..9.
    static constexpr uint8_t kKeypad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (vk >= 'A' && vk <= 'Z') {
        return kLetters[vk - 'A'];
    }
    if (vk >= '1' && vk <= '9') {
        return 0x02 + (vk - '1');
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        return kKeypad[vk - VK_NUMPAD0];
    }
    if (vk >= VK_F1 && vk < VK_F1 + 10) {
        return 0x3B + (vk - VK_F1);
    }
    switch (vk) {
    case '0': return 0x0B;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_SHIFT: return 0x2A;
    case VK_CONTROL: return 0x1D;
    case VK_MENU: return 0x38;
    case VK_ESCAPE: return 0x01;
    case VK_SPACE: return 0x39;
    case VK_SUBTRACT: return 0x4A;
    case VK_F1 + 10: return 0x57;
    case VK_F12: return 0x58;
    case VK_OEM_1: return 0x27;
    case VK_OEM_PLUS: return 0x0D;
    case VK_OEM_COMMA: return 0x33;
    case VK_OEM_MINUS: return 0x0C;
    case VK_OEM_PERIOD: return 0x34;
    case VK_OEM_2: return 0x35;
    case VK_OEM_3: return 0x29;
    case VK_OEM_4: return 0x1A;
    case VK_OEM_5: return 0x2B;
    case VK_OEM_6: return 0x1B;
    case VK_OEM_7: return 0x28;
    case VK_OEM_102: return 0x56;
    default: return 0;
    }
}

} // namespace kel::hook
