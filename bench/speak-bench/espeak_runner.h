#pragma once
// espeak-ng alone, as its own program would use it, with one of its Persian
// voices: "fa" (its own synthesizer) or "mb-ir1" (the MBROLA program with the
// same diphone database as Dalo). Its start counts the loading of its library
// (dlopen), as a voice's start counts the loading of the engine's.
#include "bench/speak-bench/measure.h"

namespace bench {

VoiceSample RunEspeak(const char* voice, const std::vector<BenchText>& texts);

} // namespace bench
