#pragma once
// MapVirtualKeyA with map type 0: the scan code (US keyboard, set 1) of a
// virtual key; 0 for keys without one.
#include <cstdint>

#include "platform/hook/hook_export.h"

namespace kel::hook {

KEL_HOOK_API uint32_t MapVirtualKey(uint32_t vk);

} // namespace kel::hook
