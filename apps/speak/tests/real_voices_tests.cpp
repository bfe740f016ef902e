// Dalo and Feru through the real MBROLA program, as ./speak speaks them:
// Dalo is what the program writes for the same phone lines, Feru is higher
// and brighter, the word events fall where the words' phones start, and
// --list-voices says what each voice speaks through.
#include <gtest/gtest.h>


#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <soxr.h>

#include "apps/speak/tests/speak_run.h"
#include "platform/audio/peak_limiter.h"
#include "platform/audio/resampler.h"
#include "platform/mbrola/tests/audio_measure.h"
#include "platform/mbrola/tests/real_mbrola.h"
#include "testing/scratch_dir.h"

namespace {

using kel::testing::Samples;
using speak_test::ProgramRun;
using speak_test::RunIn;

// One sentence of Persian words only: one run of lines for MBROLA.
const std::string kSentence = "کتابدار مهربان به ما گفت که این کتاب‌ها را تا پایان ماه آینده پس "
                              "بدهیم.";
// The lines the engine sends first: the time ratio of "rate_value" 50 at
// SAPI rate 0, and the pitch ratio of "pitch_value" 50.
const std::string kRatioLines = ";; T = 0.900000\n;; F = 1.000000\n";
constexpr int kRate = 22050;
constexpr int kVoiceRate = 16000;

struct AnalysedWord {
    int sourceOffset = 0;
    std::string lines;
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class RealVoices : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_REAL_MBROLA();
        ProgramRun setup = RunIn(dir, SPEAK_SETUP_PROGRAM);
        ASSERT_EQ(setup.status, 0) << setup.out;
    }

    // What ./speak writes for the sentence, as samples at 22,050 Hz.
    Samples Speak(const std::string& voice, const std::string& options = "") {
        const std::string wav = (dir.Path() / (voice + ".wav")).string();
        ProgramRun run = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice " + voice + " " + options + " " +
                                        Quoted(kSentence) + " -o " + Quoted(wav));
        EXPECT_EQ(run.status, 0) << run.out;
        return kel::testing::WavSamples(dir.Read(voice + ".wav"));
    }

    // The analysis's words of the sentence with their MBROLA lines, for Dalo.
    std::vector<AnalysedWord> Analyse() {
        ProgramRun run = RunIn(dir, std::string(DRAVIK_ANALYZE_PROGRAM) + " " + Quoted(kSentence));
        EXPECT_EQ(run.status, 0) << run.out;
        std::vector<AnalysedWord> words;
        std::istringstream lines(run.out);
        std::string line;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
            if (fields.size() < 5) continue;
            AnalysedWord word {std::stoi(fields[2]), ""};
            for (size_t at = 0; at < fields[4].size(); ++at) {
                if (fields[4].compare(at, 2, "\\r") == 0)
                    ++at;
                else if (fields[4].compare(at, 2, "\\n") == 0)
                    word.lines += '\n', ++at;
                else
                    word.lines += fields[4][at];
            }
            words.push_back(word);
        }
        return words;
    }

    kel::testing::ScratchDir dir {"speak-real-voices"};
};

Samples Resampled(const Samples& in, int from, int to) {
    auto converter = kel::audio::Resampler::Make(from, to);
    std::vector<float> converted;
    EXPECT_TRUE(converter && converter->Process(in.data(), in.size(), converted) && converter->Drain(converted));
    Samples out(converted.size());
    kel::audio::FloatToShort(converted.data(), converted.size(), out.data());
    return out;
}

TEST_F(RealVoices, DaloSpeaksWhatTheMbrolaProgramWritesForTheSameLines) {
    std::string lines = kRatioLines;
    for (const AnalysedWord& word : Analyse()) lines += word.lines;
    auto alone = kel::testing::ProgramAlone(lines);
    ASSERT_TRUE(alone);
    const Samples expected = Resampled(*alone, kVoiceRate, kRate);
    const Samples dalo = Speak("Dalo");
    ASSERT_FALSE(dalo.empty());
    EXPECT_NEAR(double(dalo.size()) / double(expected.size()), 1.0, 0.01);
    EXPECT_GE(kel::testing::BestCorrelation(dalo, expected, 40), 0.98);
}

// The route's audio path (the converter kept from run to run, its runs ended
// in silence; the limiter a stretch at a time) gives what the plain way gives:
// the program's samples converted in one piece by a new converter, then
// brought to the voice's volume (2.3 at its middle) sample by sample by the
// limiter's rule, which may lower the gain at once to what a peak allows
// and lets it come back over 60 ms.
TEST_F(RealVoices, DaloSoundsAsTheProgramsSamplesConvertedAndLimitedThePlainWay) {
    std::string lines = kRatioLines;
    for (const AnalysedWord& word : Analyse()) lines += word.lines;
    auto alone = kel::testing::ProgramAlone(lines);
    ASSERT_TRUE(alone);
    // libsoxr's high-quality converter in one call, as the route's is made.
    std::vector<float> converted(alone->size() * kRate / kVoiceRate + 16);
    size_t made = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    ASSERT_EQ(soxr_oneshot(kVoiceRate, kRate, 1, alone->data(), alone->size(), nullptr, converted.data(),
                           converted.size(), &made, &io, &quality, nullptr),
              nullptr);
    converted.resize(made);
    const float gain = 2.3f, ceiling = 0.95f;
    const float release = static_cast<float>(1.0 - std::exp(-1000.0 / (60.0 * kRate)));
    float reduction = 1.0f;
    Samples expected(converted.size());
    for (size_t i = 0; i < converted.size(); ++i) {
        const float value = converted[i] * gain;
        const float allowed = std::fabs(value) > ceiling ? ceiling / std::fabs(value) : 1.0f;
        reduction = std::min(allowed, reduction + (1.0f - reduction) * release);
        expected[i] = static_cast<int16_t>(std::lround(value * reduction * 32768.0f));
    }
    const Samples dalo = Speak("Dalo");
    ASSERT_FALSE(dalo.empty());
    EXPECT_LE(std::abs(static_cast<long>(dalo.size()) - static_cast<long>(expected.size())), 2);
    EXPECT_GE(kel::testing::BestCorrelation(dalo, expected, 2), 0.999);
}

TEST_F(RealVoices, FeruIsAFemaleVoiceOfTheSameDatabase) {
    const Samples dalo = Speak("Dalo"), feru = Speak("Feru");
    const double pitch = kel::testing::MedianPitch(feru, kRate);
    EXPECT_GE(pitch, 190);
    EXPECT_LE(pitch, 220);
    const double daloCentroid = kel::testing::SpectralCentroid(dalo, kRate);
    const double feruCentroid = kel::testing::SpectralCentroid(feru, kRate);
    EXPECT_GE(feruCentroid, 1.10 * daloCentroid) << daloCentroid << " Hz against " << feruCentroid << " Hz";
}

TEST_F(RealVoices, WordEventsArriveInOrderWhereTheWordsPhonesStart) {
    const std::string eventsPath = (dir.Path() / "events.txt").string();
    Speak("Dalo", "--events " + Quoted(eventsPath));
    const std::vector<AnalysedWord> words = Analyse();
    std::istringstream events(dir.Read("events.txt"));
    std::string kind;
    long long offset = 0, previous = -1;
    int source = 0, length = 0, seen = 0;
    while (events >> kind >> offset >> source >> length) {
        ASSERT_EQ(kind, "word");
        EXPECT_GE(offset, previous) << "in order";
        previous = offset;
        // Where the word starts: the length of what the program writes for the lines before it.
        std::string before = kRatioLines;
        size_t k = 0;
        for (; k < words.size() && words[k].sourceOffset != source; ++k) before += words[k].lines;
        ASSERT_LT(k, words.size()) << "no word at " << source;
        const double startMs = k == 0 ? 0 : 1000.0 * double(kel::testing::ProgramAlone(before)->size()) / kVoiceRate;
        const double eventMs = 1000.0 * double(offset) / 2 / kRate;
        EXPECT_NEAR(eventMs, startMs, 10) << "word at " << source;
        ++seen;
    }
    EXPECT_GE(seen, 14);

    // A bookmark arrives in its place among the words: where the next word starts.
    const std::string wav = (dir.Path() / "marked.wav").string();
    ProgramRun marked = RunIn(
        dir,
        std::string(SPEAK_PROGRAM) + " --voice Dalo --xml --events - -o " + Quoted(wav) + " " +
            Quoted("کتابدار مهربان به ما <bookmark mark=\"m\"/>گفت که این کتاب‌ها."));
    ASSERT_EQ(marked.status, 0) << marked.out;
    std::istringstream lines(speak_test::WithoutLog(marked.out));
    std::vector<std::pair<std::string, long long>> order;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string what;
        long long at = 0;
        fields >> what >> at;
        order.emplace_back(what, at);
    }
    ASSERT_EQ(order.size(), 9u) << "eight words and the bookmark: " << marked.out;
    EXPECT_EQ(order[4].first, "bookmark");
    EXPECT_EQ(order[4].second, order[5].second);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_GE(order[i].second, order[i - 1].second) << i;
}

TEST_F(RealVoices, ListVoicesNamesWhatEachVoiceSpeaksThrough) {
    ProgramRun list = RunIn(dir, std::string(SPEAK_PROGRAM) + " --list-voices");
    ASSERT_EQ(list.status, 0) << list.out;
    std::istringstream lines(list.out);
    int diphoneVoices = 0;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        if (fields.size() != 5 || (fields[0] != "Dalo" && fields[0] != "Feru")) continue;
        ++diphoneVoices;
        EXPECT_EQ(fields[4].rfind("MBROLA ", 0), 0u) << line;
        EXPECT_EQ(fields[4].substr(fields[4].size() - 5), ", ir1") << line;
    }
    EXPECT_EQ(diphoneVoices, 2) << list.out;
}

} // namespace
