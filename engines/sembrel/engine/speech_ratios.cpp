#include "engines/sembrel/engine/speech_ratios.h"

#include <algorithm>

namespace sembrel {

float VolumeRatio(uint32_t sapiVolume, uint32_t fragmentVolume, int32_t volumeValue) {
    fragmentVolume = std::min<uint32_t>(fragmentVolume, 100);
    const float x = static_cast<float>((static_cast<double>(sapiVolume) + fragmentVolume) * 0.5);
    const float y = volumeValue > 50 ? static_cast<float>(volumeValue * 0.024f - 1.0)
                                     : static_cast<float>(volumeValue * 0.042f - 1.9f);
    const float ratio = x * 0.021f + y;
    return std::max(ratio, 0.0f);
}

float TimeRatio(int32_t sapiRate, int32_t rateAdjustment, int32_t rateValue, int32_t hostMode) {
    rateAdjustment = std::clamp(rateAdjustment, -10, 10);
    float b = static_cast<float>(sapiRate + rateAdjustment);
    if (hostMode != 2) b = static_cast<float>(b * 0.5);
    const float c = rateValue >= 50 ? static_cast<float>(1.5 - rateValue * 0.012)
                                    : static_cast<float>(2.1 - rateValue * 0.024);
    float d = b >= 0 ? c - b * 0.06f : c + b * -0.3f;
    if (d < 0.2f) d = 0.21f;
    if (d > 5.2f) d = 5.2f;
    return d;
}

float PitchRatio(int32_t pitch, int32_t pitchAdjustment) {
    pitchAdjustment = std::clamp(pitchAdjustment, -10, 10);
    const float p = static_cast<float>((pitch + pitchAdjustment) * 0.5);
    return static_cast<float>((p + 10.0) * 1.6f / 20.0 + 0.2f);
}

} // namespace sembrel
