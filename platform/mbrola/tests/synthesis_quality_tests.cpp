// The stand-in's speech measured: vowels carry their formants, voiced sounds
// repeat at the pitch asked for, fricatives are noise, stops close, and the
// signal neither clips nor drifts off zero. The test phrase is also written as
// a WAV file for anyone who can listen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/mbrola/mbrola_channel.h"
#include "platform/mbrola/tests/audio_measure.h"
#include "platform/mbrola/voice_database.h"

namespace {

using kel::testing::Samples;

struct Line {
    const char* phone;
    int ms;
    std::vector<std::pair<int, int>> points;
};

// "salām, te-fi-ko-shu-da" with a falling contour.
const std::vector<Line> kPhrase = {
    {"_", 60, {}},
    {"s", 100, {}},
    {"a", 140, {{15, 120}, {50, 125}, {85, 118}}},
    {"l", 60, {}},
    {"a:", 150, {{15, 115}, {50, 112}, {85, 105}}},
    {"m", 70, {}},
    {"_", 80, {}},
    {"t", 90, {}},
    {"e", 140, {{15, 130}, {50, 128}, {85, 122}}},
    {"f", 90, {}},
    {"i", 140, {{15, 125}, {50, 120}, {85, 115}}},
    {"k", 90, {}},
    {"o", 140, {{15, 118}, {50, 115}, {85, 110}}},
    {"s:", 100, {}},
    {"u", 140, {{15, 112}, {50, 108}, {85, 100}}},
    {"d", 80, {}},
    {"a", 130, {{1, 105}, {100, 95}}},
    {"_", 100, {}},
};

constexpr int kRate = 16000;

struct Span {
    size_t start, end;
    size_t Middle(size_t width) const { return (start + end) / 2 - width / 2; }
};

class SynthesisQualityTest : public ::testing::Test {
protected:
    Samples Speak(const std::string& voice, const std::vector<Line>& lines, bool keepWav = true) {
        EXPECT_EQ(channel.Init(std::string(KELMORO_RUNTIME_DIR) + "/voices/" + voice + "/formant-" + voice), 0);
        std::string text;
        for (const Line& l : lines) {
            text += std::string(l.phone) + " " + std::to_string(l.ms);
            for (auto [pos, hz] : l.points) text += " " + std::to_string(pos) + " " + std::to_string(hz);
            text += " \r\n";
        }
        EXPECT_GT(channel.Write(text.c_str()), 0);
        channel.Flush();
        Samples out;
        int16_t block[2048];
        int n;
        while ((n = channel.Read(block, 2048)) > 0) out.insert(out.end(), block, block + n);
        if (!keepWav) return out;
        std::filesystem::create_directories(KELMORO_ARTIFACT_DIR);
        kel::testing::WriteWav(std::string(KELMORO_ARTIFACT_DIR) + "/mbrola-" + voice + "-phrase.wav", out, kRate);
        return out;
    }

    static std::vector<Span> Spans(const std::vector<Line>& lines) {
        std::vector<Span> spans;
        size_t at = 0;
        for (const Line& l : lines) {
            spans.push_back({at, at + size_t(l.ms) * kRate / 1000});
            at = spans.back().end;
        }
        return spans;
    }

    // The asked pitch at a sample of a phone: straight lines between its points.
    static double AskedPitch(const Line& l, const Span& s, size_t sample) {
        double pos = 100.0 * double(sample - s.start) / double(s.end - s.start);
        const auto& p = l.points;
        if (pos <= p.front().first) return p.front().second;
        for (size_t i = 1; i < p.size(); ++i)
            if (pos <= p[i].first)
                return p[i - 1].second +
                       (p[i].second - p[i - 1].second) * (pos - p[i - 1].first) / (p[i].first - p[i - 1].first);
        return p.back().second;
    }

    kel::mbrola::MbrolaChannel channel;
};

TEST_F(SynthesisQualityTest, VowelsHaveTheirFormantsAndPitch) {
    Samples audio = Speak("dalo", kPhrase);
    std::vector<Span> spans = Spans(kPhrase);
    ASSERT_EQ(audio.size(), spans.back().end);
    const kel::mbrola::VoiceDatabase& db = *channel.Database();
    int vowels = 0;
    for (size_t i = 0; i < kPhrase.size(); ++i) {
        const kel::mbrola::PhoneSpec* spec = db.Find(kPhrase[i].phone);
        if (spec->kind != kel::mbrola::PhoneClass::Vowel) continue;
        ++vowels;
        const Span& s = spans[i];
        size_t frame = 512;
        size_t from = s.Middle(frame);
        std::vector<double> f = kel::testing::MeasureFormants(audio, from, from + frame, kRate);
        ASSERT_GE(f.size(), 2u) << kPhrase[i].phone;
        EXPECT_NEAR(f[0], spec->formants[0], 0.10 * spec->formants[0]) << kPhrase[i].phone << " F1";
        EXPECT_NEAR(f[1], spec->formants[1], 0.10 * spec->formants[1]) << kPhrase[i].phone << " F2";

        // Pitch in three frames across the steady part of the vowel.
        for (double at : {0.35, 0.5, 0.65}) {
            size_t centre = s.start + size_t(at * double(s.end - s.start));
            size_t width = 640;
            auto p = kel::testing::MeasurePeriodicity(audio, centre - width / 2, centre + width / 2, kRate);
            double asked = AskedPitch(kPhrase[i], s, centre);
            EXPECT_GT(p.strength, 0.8) << kPhrase[i].phone;
            EXPECT_NEAR(p.pitch, asked, 0.05 * asked) << kPhrase[i].phone << " at " << at;
        }
    }
    EXPECT_EQ(vowels, 7);
}

TEST_F(SynthesisQualityTest, FricativesAreNoiseStopsCloseSilenceIsZero) {
    Samples audio = Speak("dalo", kPhrase);
    std::vector<Span> spans = Spans(kPhrase);
    double vowelRms = kel::testing::Rms(audio, spans[2].Middle(800), spans[2].Middle(800) + 800);
    for (size_t i = 0; i < kPhrase.size(); ++i) {
        const std::string phone = kPhrase[i].phone;
        const Span& s = spans[i];
        if (phone == "s" || phone == "f" || phone == "s:") {
            size_t from = s.Middle(480);
            auto p = kel::testing::MeasurePeriodicity(audio, from, from + 480, kRate);
            EXPECT_LT(p.strength, 0.5) << phone;
            EXPECT_GT(kel::testing::Rms(audio, from, from + 480), 0.05 * vowelRms) << phone;
            if (phone == "s") {
                EXPECT_GT(kel::testing::ZeroCrossingRate(audio, from, from + 480), 0.3);
            }
        }
        if (phone == "t" || phone == "k") {
            size_t n = s.end - s.start;
            // The second half of the closure is silent; the release is not.
            double closure = kel::testing::Rms(audio, s.start + n * 3 / 10, s.start + n * 6 / 10);
            double release = kel::testing::Rms(audio, s.start + n * 6 / 10, s.start + n * 6 / 10 + 12 * kRate / 1000);
            EXPECT_LT(closure, 0.01 * vowelRms) << phone;
            EXPECT_GT(release, 20 * closure + 50) << phone;
        }
        if (phone == "_") {
            for (size_t k = s.start; k < s.end; ++k) ASSERT_EQ(audio[k], 0) << "pause at " << k;
        }
    }
}

TEST_F(SynthesisQualityTest, NoClippingNoOffset) {
    for (const char* voice : {"dalo", "espeak", "feru"}) {
        Samples audio = Speak(voice, kPhrase);
        EXPECT_LT(kel::testing::Peak(audio), 30000) << voice;
        EXPECT_GT(kel::testing::Peak(audio), 5000) << voice;
        double rms = kel::testing::Rms(audio, 0, audio.size());
        EXPECT_LT(std::abs(kel::testing::Mean(audio, 0, audio.size())), 0.01 * rms) << voice;
        std::vector<Span> spans = Spans(kPhrase);
        for (size_t i : {2u, 8u, 14u}) // each vowel on its own, too
            EXPECT_LT(std::abs(kel::testing::Mean(audio, spans[i].start, spans[i].end)),
                      0.02 * kel::testing::Rms(audio, spans[i].start, spans[i].end))
                << voice << " " << kPhrase[i].phone;
    }
}

TEST_F(SynthesisQualityTest, FemaleVoiceSpeaksHigherWithoutPitchPoints) {
    const std::vector<Line> plain = {{"a", 300, {}}};
    for (auto [voice, pitch] : {std::pair {"dalo", 110.0}, std::pair {"feru", 205.0}}) {
        Samples audio = Speak(voice, plain, false);
        auto p = kel::testing::MeasurePeriodicity(audio, 2000, 2640, kRate);
        EXPECT_NEAR(p.pitch, pitch, 0.05 * pitch) << voice;
    }
}

} // namespace
