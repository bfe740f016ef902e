#include "engines/sembrel/espeak/espeak_parameters.h"

#include <algorithm>

namespace sembrel {
namespace {

// eSpeak reads every rate below this as this.
constexpr int64_t kSlowestRate = 80;

} // namespace

EspeakParameters ParametersFor(uint32_t sapiVolume, int32_t sapiRate, const SPVSTATE& state, int baseRate,
                               int basePitch) {
    EspeakParameters p;
    // The host's volume times the fragment's: 0 of either is silence.
    const int64_t volume = std::min<int64_t>(sapiVolume, 100) * std::min<int64_t>(state.Volume, 100) / 100;
    p.volume = static_cast<int>(volume);

    const int64_t steps = std::min<int64_t>(static_cast<int64_t>(state.RateAdj) + sapiRate, 10);
    const int64_t rate = steps > 0 ? baseRate + 27 * steps : baseRate + static_cast<int64_t>(9.5 * steps);
    p.rate = static_cast<int>(std::max(rate, kSlowestRate));

    const int64_t pitch = basePitch + 5 * static_cast<int64_t>(state.PitchAdj.MiddleAdj);
    p.pitch = static_cast<int>(std::clamp<int64_t>(pitch, 0, 100));
    return p;
}

} // namespace sembrel
