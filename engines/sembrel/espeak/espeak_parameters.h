#pragma once
// eSpeak's volume, rate and pitch for one sentence, from SAPI's volume and
// rate and the sentence's fragment state, around the voice's base values.
// The voice's own voices.ini values play no part on this route.
#include <cstdint>

#include "platform/sapi/sapi_types.h"

namespace sembrel {

struct EspeakParameters {
    int volume = 100;
    int rate = 175;
    int pitch = 50;
};

// Volume: the mean of SAPI's and the fragment's, at most 100. Rate: SAPI's
// plus the fragment's adjustment, cut to 10, is 27 words a minute a step
// faster or 9.5 a step slower. Pitch: 5 a step of the fragment's middle
// adjustment. Values eSpeak cannot take are brought to its range.
EspeakParameters ParametersFor(uint32_t sapiVolume, int32_t sapiRate, const SPVSTATE& state, int baseRate,
                               int basePitch);

} // namespace sembrel
