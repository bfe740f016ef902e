// The MBROLA ratios from SAPI values, fragment adjustments and voices.ini
// sliders, and how long a text of phone lines lasts.
#include <gtest/gtest.h>

#include "engines/sembrel/engine/phone_line_duration.h"
#include "engines/sembrel/engine/speech_ratios.h"

using sembrel::HostMode;
using sembrel::PitchRatio;
using sembrel::TimeRatio;
using sembrel::VolumeRatio;

TEST(SpeechRatios, Volume) {
    struct Row {
        uint32_t sapi, fragment;
        int32_t slider;
        float expected;
    } rows[] = {
        {100, 100, 50, 2.3f},  {100, 100, 100, 3.5f},
        {100, 100, 0, 0.2f},   {100, 250, 50, 2.3f}, // a fragment volume above 100 counts as 100
        {50, 100, 50, 1.15f},                        // the host's volume is a share of the voice's
        {100, 50, 50, 1.15f},                        // and so is the fragment's
        {50, 50, 100, 0.875f}, {0, 100, 50, 0.0f},   // volume 0 is silence
        {100, 0, 100, 0.0f},   {0, 0, 51, 0.0f},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(VolumeRatio(r.sapi, r.fragment, r.slider), r.expected, 1e-5)
            << r.sapi << " " << r.fragment << " " << r.slider;
}

TEST(SpeechRatios, Time) {
    struct Row {
        int32_t sapi, adjustment, slider;
        HostMode hostMode;
        float expected;
    } rows[] =
        {
            {0, 0, 50, HostMode::Other, 0.9f},
            {0, 0, 0, HostMode::Other, 2.1f},
            {0, 0, 100, HostMode::Other, 0.3f},
            {10, 0, 50, HostMode::Other, 0.6f},
            {10, 0, 50, HostMode::Nvda, 0.3f}, // the NVDA-style host counts the rate in full
            {-10, 0, 100, HostMode::Other, 1.8f},
            {0, 10, 50, HostMode::Other, 0.6f},   // the fragment's own adjustment adds to SAPI's
            {0, 25, 50, HostMode::Other, 0.6f},   // and is held to 10
            {10, 10, 100, HostMode::Nvda, 0.21f}, // never below 0.2
            {-10, -10, 0, HostMode::Nvda, 5.2f},  // nor above 5.2
        };
    for (const Row& r : rows)
        EXPECT_NEAR(TimeRatio(r.sapi, r.adjustment, r.slider, r.hostMode), r.expected, 1e-5)
            << r.sapi << " " << r.adjustment << " " << r.slider << " " << static_cast<int>(r.hostMode);
}

TEST(SpeechRatios, Pitch) {
    // pitch is "pitch_value" / 5 - 10.
    struct Row {
        int32_t pitch, adjustment;
        float expected;
    } rows[] = {{0, 0, 1.0f}, {10, 0, 1.4f}, {-10, 0, 0.6f}, {0, 10, 1.4f}, {0, -30, 0.6f}};
    for (const Row& r : rows) EXPECT_NEAR(PitchRatio(r.pitch, r.adjustment), r.expected, 1e-5);
}

TEST(PhoneLineDuration, SumsThePhoneLinesOnly) {
    struct Row {
        const char* text;
        double ms;
    } rows[] = {
        {"_ 10 1 110 100 110 \r\na 60 1 110 100 110 \r\n", 70},
        {"s 75\nA 120 15 100 50 110 85 90\n", 195},
        {";; T = 0.9\r\n# \r\n\r\nb 40\r\n", 40},
        {"b x\r\nc 12.5\r\n", 12.5},
        {"", 0},
        {nullptr, 0},
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(sembrel::PhoneLinesDurationMs(r.text), r.ms) << (r.text ? r.text : "null");
}
