#pragma once
// Alt held over keypad digits types the character of that code, as Windows
// composes it: with a leading 0 the code is a byte of the layout's ANSI code
// page; without it codes up to 127 are ASCII and higher ones (the OEM code
// page) are not known here.
#include <cstdint>
#include <string>

#include "platform/hook/hook_export.h"
#include "platform/hook/hook_types.h"

namespace kel::hook {

KEL_HOOK_API bool IsKeypadDigit(uint32_t vk);

class KEL_HOOK_API AltCodeComposer {
public:
    // A keypad digit pressed while Alt is held.
    void Digit(uint32_t vk);
    // Alt released: the character the digits make, U+FFFD for an unknown
    // code, 0 when no digit was typed. The digits are forgotten.
    wchar_t Finish(LayoutId layout);
    void Reset() { digits_.clear(); }

private:
    std::string digits_;
};

} // namespace kel::hook
