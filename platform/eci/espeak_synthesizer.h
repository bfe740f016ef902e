#pragma once
// A language other than English through the process's eSpeak runtime.
#include <memory>

#include "platform/eci/synthesizer.h"

namespace kel::eci {

std::unique_ptr<Synthesizer> MakeEspeakSynthesizer(const std::string& language);

} // namespace kel::eci
