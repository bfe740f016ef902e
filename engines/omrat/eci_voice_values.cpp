#include "engines/omrat/eci_voice_values.h"

#include <algorithm>
#include <limits>

namespace omrat {

int32_t EciVolume(ULONG fragmentVolume, USHORT sapiVolume) {
    // 64 bits, so an absurd fragment volume cannot wrap round to a quiet one.
    // The host's volume times the fragment's: 0 of either is silence.
    const uint64_t volume = std::min<uint64_t>(fragmentVolume, 100) * std::min<uint64_t>(sapiVolume, 100) / 100;
    return static_cast<int32_t>(volume);
}

int32_t EciSpeed(LONG fragmentRate, LONG sapiRate, int32_t rateBase, bool nvdaHost) {
    int64_t g = static_cast<int64_t>(fragmentRate) + sapiRate;
    if (!nvdaHost) g /= 2;
    double speed = static_cast<double>(rateBase) + static_cast<double>(g) * 5.7;
    if (speed < 1.0) return 1; // also everything that truncates to 0
    if (speed >= 255.0) return 254;
    return static_cast<int32_t>(speed);
}

int32_t EciPitch(LONG middleAdj, bool capitalMark) {
    int64_t p = middleAdj;
    if (p == 0 && capitalMark) p = 1;
    int64_t pitch = 5 * (p + 13);
    return static_cast<int32_t>(
        std::clamp<int64_t>(pitch, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IsCapitalLetterMark(const SPVTEXTFRAG* first, bool nvdaHost) {
    return !nvdaHost && first && !first->pNext && first->ulTextLen == 1 && first->pTextStart &&
           first->pTextStart[0] >= L'A' && first->pTextStart[0] <= L'Z';
}

} // namespace omrat
