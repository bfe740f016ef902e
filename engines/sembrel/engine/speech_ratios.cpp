#include "engines/sembrel/engine/speech_ratios.h"

#include <algorithm>

namespace sembrel {

float VolumeRatio(uint32_t sapiVolume, uint32_t fragmentVolume, int32_t volumeValue) {
    fragmentVolume = std::min<uint32_t>(fragmentVolume, 100);
    sapiVolume = std::min<uint32_t>(sapiVolume, 100);
    // The voice's slider shifts the ratio: -1.9 at 0, 0.2 at 50, 1.4 at 100.
    const float sliderShift = volumeValue > 50 ? static_cast<float>(volumeValue * 0.024f - 1.0)
                                               : static_cast<float>(volumeValue * 0.042f - 1.9f);
    // The ratio at full volume; the request's volume is a share of it (the
    // host's volume times the fragment's), so that 0 of either is silence.
    const float fullRatio = 100 * 0.021f + sliderShift;
    const float share = static_cast<float>(sapiVolume * fragmentVolume / 10000.0);
    return std::max(fullRatio * share, 0.0f);
}

float TimeRatio(int32_t sapiRate, int32_t rateAdjustment, int32_t rateValue, HostMode hostMode) {
    rateAdjustment = std::clamp(rateAdjustment, -10, 10);
    float requestSteps = static_cast<float>(sapiRate + rateAdjustment);
    if (hostMode != HostMode::Nvda) requestSteps = static_cast<float>(requestSteps * 0.5);
    // The voice's slider sets the ratio at SAPI rate 0: 2.1 at 0, 0.9 at 50, 0.3 at 100.
    const float sliderRatio = rateValue >= 50 ? static_cast<float>(1.5 - rateValue * 0.012)
                                              : static_cast<float>(2.1 - rateValue * 0.024);
    // Each step faster takes 0.06 off; each step slower adds 0.3.
    float ratio = requestSteps >= 0 ? sliderRatio - requestSteps * 0.06f : sliderRatio + requestSteps * -0.3f;
    if (ratio < 0.2f) ratio = 0.21f;
    if (ratio > 5.2f) ratio = 5.2f;
    return ratio;
}

float PitchRatio(int32_t pitch, int32_t pitchAdjustment) {
    pitchAdjustment = std::clamp(pitchAdjustment, -10, 10);
    const float steps = static_cast<float>((pitch + pitchAdjustment) * 0.5);
    return static_cast<float>((steps + 10.0) * 1.6f / 20.0 + 0.2f);
}

float EnglishLevel(int32_t volumeValue) {
    // The English synthesizer speaks at an active level of -18 dBFS at full
    // volume, MBROLA's Persian database at about -22.8 dBFS at ratio 1 (Dalo
    // -22.1, Feru -23.5): the English is brought down by those 4.8 dB, then
    // scaled by the ratio the Persian gets.
    constexpr float kEnglishMatch = 0.575f;
    return VolumeRatio(100, 100, volumeValue) * kEnglishMatch;
}

} // namespace sembrel
