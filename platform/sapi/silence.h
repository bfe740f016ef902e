#pragma once
// A <silence> of SAPI XML as every voice makes it: zeros at the output rate,
// as many as its milliseconds ask, rounded to the nearest sample (a voice's
// own pauses are quantised to its frames and lose short ones), held to ten
// minutes so that no markup can make a request produce gigabytes of zeros.
#include <algorithm>
#include <cstdint>

#include "platform/sapi/sapi_types.h"

namespace kel::sapi {

constexpr uint32_t kLongestSilenceMs = 600000;

inline uint32_t SilenceMs(const SPVSTATE& state) { return std::min<uint32_t>(state.SilenceMSecs, kLongestSilenceMs); }

// The frames (samples of each channel) of a silence of ms at rate.
inline uint64_t SilenceFrames(uint32_t ms, uint32_t rate) {
    return (static_cast<uint64_t>(std::min(ms, kLongestSilenceMs)) * rate + 500) / 1000;
}

} // namespace kel::sapi
