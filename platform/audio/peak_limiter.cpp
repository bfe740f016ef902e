#include "platform/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace kel::audio {
namespace {

int16_t ToShort(float value) {
    const float scaled = std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<int16_t>(scaled >= 0 ? scaled + 0.5f : scaled - 0.5f);
}

} // namespace

PeakLimiter::PeakLimiter(double sampleRate, float ceiling, double releaseMs)
    : ceiling_(std::clamp(ceiling, 0.01f, 32767.0f / 32768.0f)),
      release_(static_cast<float>(1.0 - std::exp(-1000.0 / (std::max(releaseMs, 1.0) * std::max(sampleRate, 1.0))))) {}

void PeakLimiter::Apply(const float* input, size_t count, float gain, int16_t* out) {
    if (!(gain > 0) || !std::isfinite(gain)) gain = 0;
    for (size_t i = 0; i < count; ++i) {
        const float value = input[i] * gain;
        const float magnitude = std::fabs(value);
        // What this sample allows; otherwise the reduction eases back toward none.
        const float allowed = magnitude > ceiling_ ? ceiling_ / magnitude : 1.0f;
        reduction_ = std::min(allowed, reduction_ + (1.0f - reduction_) * release_);
        out[i] = ToShort(value * reduction_);
    }
}

void FloatToShort(const float* input, size_t count, int16_t* out) {
    for (size_t i = 0; i < count; ++i) out[i] = ToShort(input[i]);
}

} // namespace kel::audio
