#include "platform/audio/peak_limiter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace kel::audio {
namespace {

int16_t ToShort(float value) {
    const float scaled = std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<int16_t>(scaled >= 0 ? scaled + 0.5f : scaled - 0.5f);
}

// The largest magnitude of a stretch, compared as the bits of the absolute
// values (which order as the values do), so the loop runs in vector registers.
float LargestMagnitude(const float* x, size_t n) {
    uint32_t largest = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t bits;
        std::memcpy(&bits, x + i, sizeof bits);
        bits &= 0x7FFFFFFFu;
        largest = bits > largest ? bits : largest;
    }
    return std::bit_cast<float>(largest);
}

// out[i] = x[i] × gain × shape[i] at 16 bits, rounded half away from zero
// as ToShort does; every product lies within full scale.
void Scale(const float* x, size_t n, float gain, const float* shape, int16_t* out) {
    for (size_t i = 0; i < n; ++i) {
        const float scaled = x[i] * gain * shape[i] * 32768.0f;
        out[i] = static_cast<int16_t>(scaled + std::copysign(0.5f, scaled));
    }
}

} // namespace

PeakLimiter::PeakLimiter(double sampleRate, float ceiling, double releaseMs)
    : ceiling_(std::clamp(ceiling, 0.01f, 32767.0f / 32768.0f)),
      release_(static_cast<float>(1.0 - std::exp(-1000.0 / (std::max(releaseMs, 1.0) * std::max(sampleRate, 1.0))))) {
    double remaining = 1.0;
    for (size_t i = 0; i < kStretch; ++i) {
        remaining *= 1.0 - release_;
        decay_[i] = static_cast<float>(remaining);
        full_[i] = 1.0f;
    }
}

void PeakLimiter::Apply(const float* input, size_t count, float gain, int16_t* out) {
    if (!(gain > 0) || !std::isfinite(gain)) gain = 0;
    for (size_t at = 0; at < count; at += kStretch) {
        const size_t n = std::min(kStretch, count - at);
        const float* x = input + at;
        int16_t* y = out + at;
        if (LargestMagnitude(x, n) * gain <= ceiling_) {
            // No sample asks for less gain: the reduction only eases back,
            // 1 - (1 - r) × (1 - release)^(i + 1) at the stretch's i-th sample.
            if (reduction_ == 1.0f) {
                Scale(x, n, gain, full_.data(), y);
                continue;
            }
            const float depth = 1.0f - reduction_;
            for (size_t i = 0; i < n; ++i) shape_[i] = 1.0f - depth * decay_[i];
            Scale(x, n, gain, shape_.data(), y);
            reduction_ = shape_[n - 1];
            // Within a part in a million of none: none, which the fast way above takes.
            if (1.0f - reduction_ < 1e-6f) reduction_ = 1.0f;
            continue;
        }
        for (size_t i = 0; i < n; ++i) {
            const float value = x[i] * gain;
            const float magnitude = std::fabs(value);
            // What this sample allows; otherwise the reduction eases back toward none.
            const float allowed = magnitude > ceiling_ ? ceiling_ / magnitude : 1.0f;
            reduction_ = std::min(allowed, reduction_ + (1.0f - reduction_) * release_);
            y[i] = ToShort(value * reduction_);
        }
    }
}

void FloatToShort(const float* input, size_t count, int16_t* out) {
    for (size_t i = 0; i < count; ++i) out[i] = ToShort(input[i]);
}

void ShortToFloat(const int16_t* input, size_t count, std::vector<float>& out) {
    const size_t at = out.size();
    out.resize(at + count);
    for (size_t i = 0; i < count; ++i) out[at + i] = input[i] * (1.0f / 32768.0f);
}

} // namespace kel::audio
