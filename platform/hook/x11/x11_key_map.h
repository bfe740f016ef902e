#pragma once
// What the layer needs to know of an X11 keyboard: the virtual key of each
// key code (by the key's place, see x11_key_names.h), the modifier bits of
// Num Lock and Alt, and the XKB symbols that name its layouts.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace kel::hook::x11 {

class X11KeyMap {
public:
    explicit X11KeyMap(_XDisplay* display);

    // 0 for a key code without a virtual key.
    uint32_t VirtualKey(unsigned keycode) const;
    // The lowest key code of the virtual key (the left one of a pair); 0 for none.
    unsigned Keycode(uint32_t vk) const;
    std::vector<unsigned> Keycodes(const std::function<bool(uint32_t vk)>& which) const;

    unsigned NumLockMask() const { return numLockMask_; }
    unsigned AltMask() const { return altMask_; }
    const std::string& Symbols() const { return symbols_; }

private:
    std::array<uint8_t, 256> vkOf_ {};
    unsigned numLockMask_ = 0;
    unsigned altMask_ = 0;
    std::string symbols_;
};

} // namespace kel::hook::x11
