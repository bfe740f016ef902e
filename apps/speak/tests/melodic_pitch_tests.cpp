// The predicted pitch as Dalo speaks it: with "systemmode" 3 the engine sends
// MBROLA lines with pitch points, and the pitch measured (by
// autocorrelation) in the middle of each vowel of ./speak's WAV is the
// point written there, within 5 %. Measured on the real MBROLA program where
// it is installed, and on the formant fallback, which every machine has.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/speak/tests/speak_run.h"
#include "platform/mbrola/tests/audio_measure.h"
#include "platform/mbrola/tests/real_mbrola.h"
#include "testing/scratch_dir.h"

namespace {

using speak_test::ProgramRun;
using speak_test::RunIn;

// A statement with a comma and a question: falls, a continuation rise, a
// final rise.
const std::string kText =
    "هوا سرد بود و باران آرامی می‌بارید، آیا فردا هم می‌آیی؟";
constexpr int kRate = 22050;
// The engine's time ratio for "rate_value" 50 at SAPI rate 0.
constexpr double kTimeRatio = 0.9;

struct Phone {
    std::string symbol;
    double start = 0; // s in the WAV
    double length = 0;
    std::vector<std::pair<int, int>> points; // percent, Hz
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

bool IsVowel(const std::string& s) {
    return s == "a" || s == "a:" || s == "e" || s == "i" || s == "o" || s == "u" || s == "ow";
}

// The pitch written for a position of a phone: its points, joined by
// straight lines, as MBROLA reads them.
double PitchAt(const Phone& p, double percent) {
    const auto& pts = p.points;
    if (percent <= pts.front().first) return pts.front().second;
    for (size_t k = 1; k < pts.size(); ++k)
        if (percent <= pts[k].first)
            return pts[k - 1].second + (pts[k].second - pts[k - 1].second) * (percent - pts[k - 1].first) /
                                           (pts[k].first - pts[k - 1].first);
    return pts.back().second;
}

class MelodicPitch : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramRun setup = RunIn(dir, SPEAK_SETUP_PROGRAM);
        ASSERT_EQ(setup.status, 0) << setup.out;
        // A fresh installation reads with the predicted intonation.
        ASSERT_NE(dir.Read("user/voices.ini").find("systemmode=3"), std::string::npos);
    }

    // The lines the analysis writes for Dalo with the flags of "systemmode" 3
    // (letter-to-sound, predicted prosody and ezafe), on the WAV's time line.
    std::vector<Phone> Phones() {
        ProgramRun run = RunIn(dir, std::string(DRAVIK_ANALYZE_PROGRAM) + " --pipeline 7 " + Quoted(kText));
        EXPECT_EQ(run.status, 0) << run.out;
        std::vector<Phone> phones;
        double t = 0;
        std::istringstream rows(run.out);
        for (std::string row; std::getline(rows, row);) {
            std::vector<std::string> fields;
            std::istringstream cells(row);
            for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
            if (fields.size() < 5) continue;
            for (size_t at = 0, end; (end = fields[4].find("\\r\\n", at)) != std::string::npos; at = end + 4) {
                std::istringstream line(fields[4].substr(at, end - at));
                Phone p;
                int ms = 0;
                line >> p.symbol >> ms;
                for (int where = 0, hz = 0; line >> where >> hz;) p.points.emplace_back(where, hz);
                p.start = t;
                p.length = ms * kTimeRatio / 1000.0;
                t += p.length;
                phones.push_back(p);
            }
        }
        return phones;
    }

    kel::testing::Samples Speak(const std::string& environment) {
        const std::string wav = (dir.Path() / "melodic.wav").string();
        ProgramRun run = RunIn(dir, environment + std::string(SPEAK_PROGRAM) + " --voice Dalo " + Quoted(kText) +
                                        " -o " + Quoted(wav));
        EXPECT_EQ(run.status, 0) << run.out;
        return kel::testing::WavSamples(dir.Read("melodic.wav"));
    }

    // Every vowel long enough to measure: its pitch in the middle 30 ms
    // against the pitch written there.
    void Follows(const kel::testing::Samples& samples, const std::vector<Phone>& phones, const char* backEnd) {
        int vowels = 0, predicted = 0;
        for (const Phone& p : phones) {
            if (!IsVowel(p.symbol) || p.length < 0.06 || p.points.empty()) continue;
            const double middle = p.start + p.length / 2;
            const size_t from = static_cast<size_t>((middle - 0.015) * kRate);
            const size_t to = static_cast<size_t>((middle + 0.015) * kRate);
            ASSERT_LE(to, samples.size()) << backEnd;
            const double want = PitchAt(p, 50);
            const kel::testing::Periodicity got = kel::testing::MeasurePeriodicity(samples, from, to, kRate);
            EXPECT_NEAR(got.pitch / want, 1.0, 0.05)
                << backEnd << ": " << p.symbol << " at " << middle << " s: " << got.pitch << " Hz for " << want;
            ++vowels;
            if (p.points.size() == 3) ++predicted;
        }
        std::cout << backEnd << ": " << vowels << " vowels measured, " << predicted << " with three points\n";
        EXPECT_GE(vowels, 15) << backEnd;
        EXPECT_EQ(predicted, vowels) << backEnd;
    }

    kel::testing::ScratchDir dir {"speak-melodic"};
};

TEST_F(MelodicPitch, EachVowelOfTheRealVoiceHasThePitchWrittenForIt) {
    SKIP_WITHOUT_REAL_MBROLA();
    const std::vector<Phone> phones = Phones();
    const kel::testing::Samples samples = Speak("");
    ASSERT_FALSE(samples.empty());
    EXPECT_NEAR(static_cast<double>(samples.size()) / kRate, phones.back().start + phones.back().length, 0.05);
    Follows(samples, phones, "MBROLA program");
}

TEST_F(MelodicPitch, EachVowelOfTheFormantFallbackHasThePitchWrittenForIt) {
    const std::vector<Phone> phones = Phones();
    const kel::testing::Samples samples = Speak("KELMORO_NO_NONFREE=1 ");
    ASSERT_FALSE(samples.empty());
    Follows(samples, phones, "formant fallback");
}

} // namespace
