#pragma once
// Characters and X keysyms: a character is typed as its Unicode keysym
// (Latin-1 as the Latin-1 keysym), and a keysym of the keyboard map types the
// character it stands for, also the older Arabic keysyms that Persian
// layouts use.
#include <cstdint>

namespace kel::hook::x11 {

uint32_t KeysymOfCharacter(wchar_t c);
// 0 for a keysym that types no character known here.
wchar_t CharacterOfKeysym(uint32_t keysym);

} // namespace kel::hook::x11
