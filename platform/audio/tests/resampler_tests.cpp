// The sample-rate converter: what MBROLA's 16 kHz becomes at the output's
// 22,050 Hz, block by block as the routes hand it on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/peak_limiter.h"
#include "platform/audio/resampler.h"
#include "platform/mbrola/tests/audio_measure.h"

namespace {

using kel::audio::Resampler;
using kel::testing::Samples;

// Two seconds of tones spread over the band the converter passes (to 7.3 kHz at 16 kHz).
Samples Tones(int rate) {
    Samples s(static_cast<size_t>(2 * rate));
    const double hz[] = {180, 523, 1170, 2450, 3600, 5100, 6200, 7000};
    for (size_t i = 0; i < s.size(); ++i) {
        double v = 0;
        for (double f : hz) v += std::sin(2 * M_PI * f * double(i) / rate);
        s[i] = static_cast<int16_t>(v / 8 * 8000);
    }
    return s;
}

Samples ToShorts(const std::vector<float>& x) {
    Samples s(x.size());
    kel::audio::FloatToShort(x.data(), x.size(), s.data());
    return s;
}

// In blocks of MBROLA's size, then drained.
std::vector<float> Convert(Resampler& r, const Samples& in, size_t block) {
    std::vector<float> out;
    for (size_t at = 0; at < in.size(); at += block)
        EXPECT_TRUE(r.Process(in.data() + at, std::min(block, in.size() - at), out));
    EXPECT_TRUE(r.Drain(out));
    return out;
}

TEST(Resampler, SixteenKilohertzSpeechBandReachesTheOutputWithoutImages) {
    auto r = Resampler::Make(16000, 22050);
    ASSERT_TRUE(r);
    const Samples in = Tones(16000);
    const Samples out = ToShorts(Convert(*r, in, 2048));
    // Every input sample is there, at the new rate.
    EXPECT_NEAR(static_cast<double>(out.size()), in.size() * 22050.0 / 16000, 2);
    // A linear converter leaves the images of the band at about -30 dB.
    EXPECT_LT(kel::testing::BandEnergyDb(out, 22050, 8200, 11025), -60);
    // The level is kept.
    EXPECT_NEAR(kel::testing::Rms(out, 2000, out.size() - 2000), kel::testing::Rms(in, 2000, in.size() - 2000),
                kel::testing::Rms(in, 0, in.size()) * 0.02);
}

TEST(Resampler, BlocksGiveWhatOneWholeBufferGivesAndDrainStartsAfresh) {
    auto r = Resampler::Make(11025, 22050);
    ASSERT_TRUE(r);
    const Samples in = Tones(11025);
    const std::vector<float> whole = Convert(*r, in, in.size());
    const std::vector<float> blocks = Convert(*r, in, 700);
    ASSERT_EQ(blocks.size(), whole.size()) << "after Drain the converter holds nothing of the last run";
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(blocks[i], whole[i], 1e-5f) << i;

    // Reset forgets half a run: the next run is as from a new converter.
    std::vector<float> half;
    ASSERT_TRUE(r->Process(in.data(), in.size() / 2, half));
    r->Reset();
    EXPECT_EQ(Convert(*r, in, 2048).size(), whole.size());
}

// One converter speaking run after run gives each run as a new converter
// would: whole, at its length at the new rate, and nothing of the run before.
TEST(Resampler, EveryRunComesOutAsFromANewConverter) {
    const struct {
        double from, to;
    } rates[] = {{16000, 22050}, {11025, 22050}, {16000, 11025}, {22050, 16000}};
    for (const auto& [from, to] : rates) {
        const Samples tones = Tones(static_cast<int>(from));
        auto kept = Resampler::Make(from, to);
        ASSERT_TRUE(kept);
        size_t at = 0;
        for (size_t length : {size_t {12345}, size_t {1}, size_t {319}, size_t {5}, size_t {320}, size_t {4410}}) {
            const Samples run(tones.begin() + static_cast<long>(at), tones.begin() + static_cast<long>(at + length));
            at += length;
            auto fresh = Resampler::Make(from, to);
            const std::vector<float> expected = Convert(*fresh, run, 2048);
            const std::vector<float> got = Convert(*kept, run, 700);
            EXPECT_EQ(got.size(), static_cast<size_t>(std::llround(length * to / from))) << from << " " << length;
            ASSERT_EQ(got.size(), expected.size()) << from << " " << length;
            for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[i], 1e-5f) << from << " " << i;
        }
        // Half a run dropped leaves nothing behind either.
        std::vector<float> dropped;
        ASSERT_TRUE(kept->Process(tones.data(), 5000, dropped));
        kept->Reset();
        auto fresh = Resampler::Make(from, to);
        const Samples run(tones.begin(), tones.begin() + 3000);
        const std::vector<float> expected = Convert(*fresh, run, 2048);
        const std::vector<float> got = Convert(*kept, run, 2048);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[i], 1e-5f) << from << " " << i;
    }
}

TEST(Resampler, UnusableRatesAreRefused) {
    std::string error;
    for (double rate : {0.0, -16000.0, std::nan(""), double(INFINITY)}) {
        EXPECT_FALSE(Resampler::Make(rate, 22050, &error)) << rate;
        EXPECT_FALSE(Resampler::Make(16000, rate)) << rate;
    }
    EXPECT_FALSE(error.empty());
}

} // namespace
