#pragma once
// The braille program's shared block "Kestrip": little-endian 32-bit fields,
// the notify window at 0, braille mode at 16 (0 off) and the language at 32
// (0 automatic, 1 English, 2 Persian). The block is opened on every access, so
// a mode the braille program writes is seen at the next key. A block that is
// missing, shorter than the three fields or not private to the user reads as
// absent: braille mode off, no notify window, automatic language.
#include <cstdint>
#include <string>

#include "platform/hook/hook_types.h"
#include "platform/hook/shared_block.h"

namespace tavu {

class BrailleSharedState {
public:
    static constexpr size_t kSize = 36;
    static constexpr size_t kNotifyWindowOffset = 0;
    static constexpr size_t kModeOffset = 16;
    static constexpr size_t kLanguageOffset = 32;

    explicit BrailleSharedState(const std::string& name);

    uint32_t BrailleMode() const;
    // False when the block is absent; nothing is written then.
    bool SetBrailleMode(uint32_t mode) const;
    kel::hook::WindowId NotifyWindow() const;
    uint32_t Language() const;

private:
    uint32_t Field(size_t offset) const;
    kel::hook::SharedBlock block_;
};

} // namespace tavu
