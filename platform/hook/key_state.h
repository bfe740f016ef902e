#pragma once
// The keys held down right now (GetAsyncKeyState), kept by the desktop from the
// key events that reach it. Side-specific keys are not told apart: VK_SHIFT,
// VK_CONTROL and VK_MENU stand for either key.
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/hook/hook_export.h"

namespace kel::hook {

class KEL_HOOK_API KeyState {
public:
    KeyState();
    bool IsHeld(uint32_t vk) const;
    void Set(uint32_t vk, bool down);

private:
    std::array<std::atomic<bool>, 256> held_;
};

} // namespace kel::hook
