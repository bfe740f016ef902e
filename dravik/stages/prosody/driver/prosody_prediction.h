#pragma once
// The prediction steps of the predicted output modes: break levels,
// durations and, for the MBROLA voices, pitch, written into the words'
// phonemes. The engine runs without one until the voice's trained models and
// the steps that read them are in place, and then writes the plain forms.
#include "dravik/stages/prosody/structures/word.h"

namespace nsDSP {

class IProsodyPrediction {
public:
    virtual ~IProsodyPrediction() = default;
    // Sets break levels, syllables and every Persian phoneme's duration, and
    // with pitch its pitch values. Throws a text when a model fails.
    virtual void Predict(CWordList& words, bool pitch) = 0;
};

} // namespace nsDSP
