#pragma once
// English through flite, with a flite voice of this synthesizer's own.
#include <memory>

#include "platform/eci/synthesizer.h"

namespace kel::eci {

// Null when flite has no such voice.
std::unique_ptr<Synthesizer> MakeFliteSynthesizer(const std::string& voiceName);

} // namespace kel::eci
