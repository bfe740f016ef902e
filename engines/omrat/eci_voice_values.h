#pragma once
// How a fragment's volume, rate and pitch, with SAPI's own volume and rate,
// become Eloquence's voice parameters (volume 7, speed 6, pitch baseline 2).
#include <cstdint>

#include "platform/sapi/sapi_types.h"

namespace omrat {

// Eloquence's speed at SAPI rate 0 until the registry says otherwise.
constexpr int32_t kDefaultRateBase = 57;

// fragment volume x SAPI volume / 100, each cut to 100 first: 0 of either is silence.
int32_t EciVolume(ULONG fragmentVolume, USHORT sapiVolume);

// g = fragment rate + SAPI rate, halved (toward zero) unless the host is a
// screen reader that passes its own rate; rate base + g x 5.7 truncated
// toward zero, then 1 at least and 254 at most.
int32_t EciSpeed(LONG fragmentRate, LONG sapiRate, int32_t rateBase, bool nvdaHost);

// 5 x (p + 13) with p the fragment's middle pitch adjustment, made 1 when it
// is 0 and the text is a lone capital letter; no bounds.
int32_t EciPitch(LONG middleAdj, bool capitalMark);

// A lone capital Latin letter A-Z as the only fragment, outside the host
// programs that raise capitals themselves: spoken a little higher.
bool IsCapitalLetterMark(const SPVTEXTFRAG* first, bool nvdaHost);

} // namespace omrat
