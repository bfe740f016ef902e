#include "platform/eci/voice_mapping.h"

#include <algorithm>
#include <cmath>

namespace kel::eci {

double Tempo(int speed) { return std::max(speed, 10) / 50.0; }

int EspeakRate(int speed) {
    // 175 x speed / 50, rounded half up, in whole numbers.
    return std::clamp((175 * std::max(speed, 10) + 25) / 50, 80, 450);
}

double FliteDurationStretch(int speed) { return std::clamp(1.0 / Tempo(speed), 0.2, 5.0); }

double FliteMeanPitchHz(int pitchBaseline) {
    return std::clamp(110.0 * std::exp2((pitchBaseline - 65) / 24.0), 60.0, 300.0);
}

int EspeakPitch(int pitchBaseline) { return std::clamp(50 + 2 * (pitchBaseline - 65), 0, 100); }

double Gain(int volume) { return std::clamp(volume, 0, 100) / 100.0; }

} // namespace kel::eci
