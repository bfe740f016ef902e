#include "platform/hook/key_state.h"

namespace kel::hook {

KeyState::KeyState() {
    for (auto& key : held_) {
        key.store(false);
    }
}

bool KeyState::IsHeld(uint32_t vk) const { return vk < held_.size() && held_[vk].load(); }

void KeyState::Set(uint32_t vk, bool down) {
    if (vk < held_.size()) {
        held_[vk].store(down);
    }
}

} // namespace kel::hook
