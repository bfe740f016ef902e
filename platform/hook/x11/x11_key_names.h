#pragma once
// The virtual key of a key of the keyboard, named by its XKB key name: the
// key's place on the keyboard ("AC04" is the fourth key of the home row,
// "LFSH" the left Shift), whatever layout is in use. So a key has the
// virtual key of the key at its place on a US keyboard, as the braille keys
// S D F J K L are found by place on Windows under any layout.
#include <cstdint>
#include <string_view>

namespace kel::hook::x11 {

// 0 for a name no Windows key corresponds to.
uint32_t VirtualKeyOfKeyName(std::string_view name);

} // namespace kel::hook::x11
