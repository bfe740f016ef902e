#pragma once
// The eight parameters of an ECI voice, their ranges and the preset voices.
#include <array>

namespace kel::eci {

constexpr int kVoiceParamCount = 8;
using VoiceParams = std::array<int, kVoiceParamCount>;

struct ParamRange {
    int lowest;
    int highest;
};

// The range of a voice parameter; parameter must be 0 to kVoiceParamCount - 1.
ParamRange VoiceParamRange(int parameter);
// Preset voice 1 to 8.
const VoiceParams& PresetVoice(int preset);

} // namespace kel::eci
