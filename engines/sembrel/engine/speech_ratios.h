#pragma once
// The MBROLA volume, time and frequency ratios of a diphone voice, from the
// SAPI values of the request, the current fragment's own adjustments and the
// voice's sliders in voices.ini (0 to 100, 50 the middle). Computed in single
// precision, as the ratios have always been.
#include <cstdint>

#include "engines/sembrel/engine/host_mode.h"

namespace sembrel {

// sapiVolume and fragmentVolume are each cut to 100, and the ratio at full
// volume is scaled by both (0 of either is silence). Never below 0: a
// negative ratio would give phase-inverted speech where near-silence is meant.
float VolumeRatio(uint32_t sapiVolume, uint32_t fragmentVolume, int32_t volumeValue);
// The factor on every duration: below 1 is faster. The SAPI rate and the
// fragment's adjustment (each -10 to 10) count half, except under NVDA, where
// they count in full. Kept within 0.21 and 5.2.
float TimeRatio(int32_t sapiRate, int32_t rateAdjustment, int32_t rateValue, HostMode hostMode);
// pitch is the voice's "pitch_value" / 5 - 10; the adjustment is cut to -10..10.
float PitchRatio(int32_t pitch, int32_t pitchAdjustment);
// The gain on the English synthesizer's audio that puts English words at the
// level of the voice's Persian words at the voice's volume slider; the
// request's volumes scale both alike.
float EnglishLevel(int32_t volumeValue);

} // namespace sembrel
