// How ECI voice parameters become flite's and eSpeak's settings.
#include <gtest/gtest.h>

#include "platform/eci/voice_mapping.h"
#include "platform/eci/voice_params.h"

namespace kel::eci {
namespace {

TEST(EciVoiceMapping, SpeedBecomesRateAndStretch) {
    struct Case {
        int speed;
        int espeakRate;
        double stretch;
    };
    const Case cases[] = {
        {50, 175, 1.0},                        // normal pace
        {100, 350, 0.5},                       // twice as fast
        {25, 88, 2.0},                         // half as fast (87.5 rounds up)
        {57, 200, 50.0 / 57}, {0, 80, 5.0},    // slowest: eSpeak's floor, flite's longest stretch
        {10, 80, 5.0},        {250, 450, 0.2}, // fastest: eSpeak's ceiling
        {-5, 80, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(EspeakRate(c.speed), c.espeakRate);
        EXPECT_NEAR(FliteDurationStretch(c.speed), c.stretch, 1e-9);
    }
}

TEST(EciVoiceMapping, PitchBaselineBecomesPitch) {
    struct Case {
        int baseline;
        double fliteHz;
        int espeakPitch;
    };
    const Case cases[] = {
        {65, 110.0, 50}, // preset male
        {89, 220.0, 98}, // an octave up
        {81, 174.6, 82}, // preset female
        {70, 127.0, 60}, // a capital letter's raise of 5
        {41, 60.0, 2},   // an octave down is 55 Hz: held at 60
        {0, 60.0, 0},    {100, 300.0, 100}, {15, 60.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseline);
        EXPECT_NEAR(FliteMeanPitchHz(c.baseline), c.fliteHz, 0.1);
        EXPECT_EQ(EspeakPitch(c.baseline), c.espeakPitch);
    }
}

TEST(EciVoiceMapping, VolumeBecomesGain) {
    const std::pair<int, double> cases[] = {{100, 1.0}, {50, 0.5}, {0, 0.0}, {75, 0.75}, {150, 1.0}, {-3, 0.0}};
    for (auto [volume, gain] : cases) EXPECT_DOUBLE_EQ(Gain(volume), gain) << volume;
}

TEST(EciVoiceParams, PresetsAndRanges) {
    EXPECT_EQ(PresetVoice(1)[2], 65);
    EXPECT_EQ(PresetVoice(2)[2], 81);
    EXPECT_EQ(PresetVoice(2)[0], 1);
    for (int preset = 1; preset <= 8; ++preset)
        for (int p = 0; p < kVoiceParamCount; ++p) {
            ParamRange range = VoiceParamRange(p);
            EXPECT_GE(PresetVoice(preset)[p], range.lowest);
            EXPECT_LE(PresetVoice(preset)[p], range.highest);
        }
    EXPECT_EQ(VoiceParamRange(6).highest, 250);
}

} // namespace
} // namespace kel::eci
