#pragma once
// The keyboard layout of an X11 keyboard as a Windows layout id: the XKB
// symbols of the keyboard ("pc+us+ir:2+inet(evdev)") name the layout of each
// group, and the group in use picks one. "us" (with any variant) is US
// English, "ir" Persian; any other layout is 0, one the layer does not know.
#include <string_view>

#include "platform/hook/hook_types.h"

namespace kel::hook::x11 {

// group counts from 0, as XKB's state gives it.
LayoutId LayoutOfGroup(std::string_view symbols, int group);

} // namespace kel::hook::x11
