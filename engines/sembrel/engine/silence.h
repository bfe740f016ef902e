#pragma once
// A <silence> of SAPI XML: its length, held to ten minutes so that no markup
// can make a request produce gigabytes of zeros.
#include <algorithm>
#include <cstdint>

#include "platform/sapi/sapi_types.h"

namespace sembrel {

constexpr uint32_t kLongestSilenceMs = 600000;

inline uint32_t SilenceMs(const SPVSTATE& state) { return std::min<uint32_t>(state.SilenceMSecs, kLongestSilenceMs); }

} // namespace sembrel
