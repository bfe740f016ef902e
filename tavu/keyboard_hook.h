#pragma once
// The low-level keyboard hook. Ctrl+Alt+F12 switches braille mode on and off
// and tells the braille program. While the mode is on, the letter keys of the
// main keyboard are swallowed, S D F J K L become braille dots for the chord
// thread, and other keys pass on and cancel an unfinished chord.
#include <cstdint>

#include "platform/hook/hook_types.h"
#include "tavu/braille_keys.h"
#include "tavu/braille_shared_state.h"
#include "tavu/chord_translator.h"
#include "tavu/hook_state.h"
#include "tavu/tavu_platform.h"

namespace tavu {

class KeyboardHook {
public:
    KeyboardHook(TavuPlatform& platform, HookState& state, const BrailleSharedState& shared,
                 ChordTranslator& translator);

    kel::hook::HookVerdict Proc(int code, const kel::hook::KeyEvent& event);

    // The body of the thread that tells the braille program about a switch.
    void NotifyModeChange(uint32_t mode);

private:
    kel::hook::HookVerdict SwitchMode(uint32_t mode);
    void RecordDot(int dot);
    bool Held(uint32_t vk) const;

    TavuPlatform& platform_;
    HookState& state_;
    const BrailleSharedState& shared_;
    ChordTranslator& translator_;
};

} // namespace tavu
