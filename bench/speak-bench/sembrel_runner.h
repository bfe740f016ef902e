#pragma once
// A voice of Sembrel, created as the host program creates it (voice token,
// engine class, module, class factory, SetObjectToken), speaking to a site
// whose receiver copies the audio as a host does.
#include "bench/speak-bench/measure.h"

namespace bench {

// backEnd names what the voice speaks through when it does not start the
// MBROLA program.
VoiceSample RunSembrel(const wchar_t* voice, const char* backEnd, const std::vector<BenchText>& texts);

} // namespace bench
