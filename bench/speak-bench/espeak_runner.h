#pragma once
// espeak-ng alone, as its own program would use it, with one of its Persian
// voices: "fa" (its own synthesizer) or "mb-ir1" (the MBROLA program with the
// same diphone database as Dalo).
#include "bench/speak-bench/measure.h"

namespace bench {

VoiceResult RunEspeak(const char* voice, int runs);

} // namespace bench
