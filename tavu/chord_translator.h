#pragma once
// The chord thread: started at the first dot key of a chord, it waits until no
// further dot key has come for more than 30 ms, turns the chord into keys by
// the braille tables and the chord modes, and ends. Dots pressed while it
// types are kept for the next chord, which starts as soon as it is done.
#include <cstdint>

#include "tavu/braille_shared_state.h"
#include "tavu/hook_state.h"
#include "tavu/key_sender.h"
#include "tavu/tavu_platform.h"

namespace tavu {

class ChordTranslator {
public:
    ChordTranslator(TavuPlatform& platform, HookState& state, const BrailleSharedState& shared, KeySender& sender);

    // Starts the chord thread unless one runs already (which then takes the new dots).
    void StartIfIdle();

    // The chord thread.
    void Run();

    // The language of the chord: the shared block's field, or when that is 0
    // (or the block absent) the foreground keyboard layout: 1 English, 2
    // Persian, 0 for any other layout.
    uint32_t ChordLanguage() const;
    // Applies one chord to the modes and types what it stands for.
    void Translate(uint32_t chord, uint32_t language);

private:
    uint32_t WaitForChord();
    void Letter(const Send& entry, uint8_t cell);

    TavuPlatform& platform_;
    HookState& state_;
    const BrailleSharedState& shared_;
    KeySender& sender_;
};

} // namespace tavu
