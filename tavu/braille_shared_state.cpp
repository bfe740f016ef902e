#include "tavu/braille_shared_state.h"

namespace tavu {

BrailleSharedState::BrailleSharedState(const std::string& name) : block_(name, kSize) {}

uint32_t BrailleSharedState::Field(size_t offset) const {
    uint8_t bytes[4] = {};
    if (!block_.Read(offset, bytes, sizeof bytes)) {
        return 0;
    }
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint32_t BrailleSharedState::BrailleMode() const { return Field(kModeOffset); }

bool BrailleSharedState::SetBrailleMode(uint32_t mode) const {
    uint8_t bytes[4] = {static_cast<uint8_t>(mode), static_cast<uint8_t>(mode >> 8), static_cast<uint8_t>(mode >> 16),
                        static_cast<uint8_t>(mode >> 24)};
    return block_.Write(kModeOffset, bytes, sizeof bytes);
}

kel::hook::WindowId BrailleSharedState::NotifyWindow() const { return Field(kNotifyWindowOffset); }

uint32_t BrailleSharedState::Language() const { return Field(kLanguageOffset); }

} // namespace tavu
