#pragma once
// What every voice object of the process shares, always used under the
// engine lock: the MBROLA binding with the database it has open, the eSpeak
// synthesizer with its user count, and which voice the analysis handle's
// prosody and MBROLA were last set up for. A voice that speaks after another
// one sets both up for itself again.
#include <cstdint>

#include "engines/sembrel/espeak/espeak_synth.h"
#include "engines/sembrel/mbrola/cx_mbrola.h"

namespace sembrel {

struct SharedState {
    CxMbrola mbrola;
    bool mbrolaLoaded = false;
    // The engine whose database MBROLA has open (0: none).
    uint64_t mbrolaVoice = 0;
    // Started voices that speak through MBROLA; the last one to go closes it.
    int mbrolaUsers = 0;
    // The voice index the analysis handle's prosody was last given (-1: none).
    int32_t analysisVoiceIndex = -1;
    CEspeakSynth* espeak = nullptr;
    int espeakUsers = 0;
};

// Never destroyed: MBROLA stays loaded until the process ends, and no
// destructor may run into a library the process has already finalised.
SharedState& Shared();

// A number no other engine of the process has had.
uint64_t NewEngineId();

} // namespace sembrel
