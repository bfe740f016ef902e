// The limiter between a voice's gain and its 16-bit samples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/peak_limiter.h"

namespace {

constexpr int kRate = 22050;

std::vector<float> Sine(double seconds, double amplitude, double hz = 220) {
    std::vector<float> x(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / kRate));
    return x;
}

int Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

TEST(PeakLimiter, NoGainEverTakesASamplePastTheCeiling) {
    for (float gain : {1.0f, 2.3f, 3.5f, 10.0f, 1000.0f}) {
        kel::audio::PeakLimiter limiter(kRate);
        const std::vector<float> x = Sine(0.5, 0.9);
        std::vector<int16_t> out(x.size());
        limiter.Apply(x.data(), x.size(), gain, out.data());
        EXPECT_LE(Peak(out), static_cast<int>(0.95 * 32768) + 1) << gain;
        EXPECT_GE(Peak(out), static_cast<int>(0.9 * 32768)) << "a loud voice stays loud at " << gain;
    }
}

TEST(PeakLimiter, QuietAudioTakesTheGainExactlyAndTheGainComesBackAfterAPeak) {
    kel::audio::PeakLimiter limiter(kRate);
    std::vector<float> x = Sine(0.3, 0.2);
    const std::vector<float> loud = Sine(0.05, 0.9);
    x.insert(x.end(), loud.begin(), loud.end());
    const std::vector<float> after = Sine(0.6, 0.2);
    x.insert(x.end(), after.begin(), after.end());
    std::vector<int16_t> out(x.size());
    limiter.Apply(x.data(), x.size(), 2.3f, out.data());
    for (size_t i = 0; i < static_cast<size_t>(0.3 * kRate); ++i)
        ASSERT_NEAR(out[i], std::lround(x[i] * 2.3 * 32768), 1) << i;
    const size_t loudEnd = static_cast<size_t>(0.35 * kRate);
    EXPECT_LT(Peak(out, loudEnd, loudEnd + kRate / 50), 0.2 * 2.3 * 32768 * 0.9) << "held down just after the peak";
    EXPECT_NEAR(Peak(out, out.size() - kRate / 10), 0.2 * 2.3 * 32768, 100) << "back in full 0.5 s later";
}

TEST(PeakLimiter, ZeroOrUnusableGainIsDigitalSilence) {
    for (float gain : {0.0f, -1.0f, std::nanf("")}) {
        kel::audio::PeakLimiter limiter(kRate);
        const std::vector<float> x = Sine(0.1, 0.9);
        std::vector<int16_t> out(x.size(), 1);
        limiter.Apply(x.data(), x.size(), gain, out.data());
        EXPECT_EQ(Peak(out), 0) << gain;
    }
}

} // namespace
