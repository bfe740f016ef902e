#include "platform/hook/alt_code_composer.h"

#include "platform/hook/keyboard_layouts.h"

namespace kel::hook {

bool IsKeypadDigit(uint32_t vk) { return vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9; }

void AltCodeComposer::Digit(uint32_t vk) {
    if (IsKeypadDigit(vk)) {
        digits_ += static_cast<char>('0' + (vk - VK_NUMPAD0));
    }
}

wchar_t AltCodeComposer::Finish(LayoutId layout) {
    if (digits_.empty()) {
        return 0;
    }
    unsigned code = 0;
    for (char digit : digits_) {
        code = (code * 10 + static_cast<unsigned>(digit - '0')) & 0xFF;
    }
    bool ansi = digits_[0] == '0';
    digits_.clear();
    if (ansi || code < 0x80) {
        return AnsiCharacter(layout, static_cast<uint8_t>(code));
    }
    return L'\uFFFD';
}

} // namespace kel::hook
