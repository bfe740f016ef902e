#pragma once
// Brings audio to 16-bit samples at a gain without ever clipping: a sample
// the gain would take past the ceiling takes the gain down to what it allows
// at once, and the gain comes back over tens of milliseconds, so a loud
// voice stays loud and its peaks are rounded off instead of cut flat.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kel::audio {

class PeakLimiter {
public:
    // ceiling: the largest magnitude written, full scale 1.0.
    explicit PeakLimiter(double sampleRate, float ceiling = 0.95f, double releaseMs = 60.0);

    // out[i] = input[i] × gain, limited; input at full scale 1.0.
    void Apply(const float* input, size_t count, float gain, int16_t* out);
    // The gain comes back in full at once: a new request.
    void Reset() { reduction_ = 1.0f; }

private:
    // Samples are looked at in stretches of this many: a stretch with no
    // sample over the ceiling takes its gain in vector registers.
    static constexpr size_t kStretch = 64;

    float ceiling_;
    float release_;
    float reduction_ = 1.0f;
    std::array<float, kStretch> decay_; // (1 - release)^(i + 1)
    std::array<float, kStretch> full_;  // 1
    std::array<float, kStretch> shape_; // the gain's share over a stretch that eases back
};

// Samples at full scale 1.0 as 16-bit samples, rounded to the nearest.
void FloatToShort(const float* input, size_t count, int16_t* out);
// 16-bit samples at full scale 1.0, appended to out: a route's audio when it
// needs no conversion of its rate.
void ShortToFloat(const int16_t* input, size_t count, std::vector<float>& out);

} // namespace kel::audio
