#include "platform/hook/x11/x11_keysyms.h"

namespace kel::hook::x11 {

uint32_t KeysymOfCharacter(wchar_t c) {
    auto code = static_cast<uint32_t>(c);
    if ((code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xFF)) {
        return code;
    }
    return 0x01000000u | code;
}

wchar_t CharacterOfKeysym(uint32_t keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
        return static_cast<wchar_t>(keysym);
    }
    if ((keysym & 0xFF000000u) == 0x01000000u) {
        uint32_t code = keysym & 0x00FFFFFFu;
        bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        return control || code > 0x10FFFF ? 0 : static_cast<wchar_t>(code);
    }
    // The Arabic keysyms 0x5AC to 0x5F2 follow the Unicode block 0x060C to 0x0652.
    if (keysym >= 0x5AC && keysym <= 0x5F2) {
        return static_cast<wchar_t>(0x0600 + (keysym - 0x5A0));
    }
    return 0;
}

} // namespace kel::hook::x11
