// speak's command line on every voice: "--" before a text that begins with
// "-", a text given one way only, exit 3 whenever the WAV holds no speech,
// and a silence as long as it asks, to the sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/speak/tests/speak_run.h"
#include "apps/speak/tests/speak_suite.h"
#include "apps/speak/wave_writer.h"

namespace {

using speak_test::Peak;
using speak_test::ProgramRun;

const char* const kVoices[] = {"Dalo", "Feru", "ESpeak", "Eloquence"};

class SpeakCommandLine : public speak_test::SpeakSuite<SpeakCommandLine> {
public:
    static constexpr const char* kName = "speak-command-line";

protected:
    // The samples of out.wav.
    static std::vector<int16_t> Samples() { return speak_test::WavSamples(dir_->Read("work/out.wav")); }
    // ...after a run whose exit status is status.
    static std::vector<int16_t> Samples(const std::string& args, int status) {
        const ProgramRun run = Speak("-o out.wav " + args);
        EXPECT_EQ(run.status, status) << args << ": " << run.out;
        return Samples();
    }
};

// The word each voice surely says.
std::string Word(const std::string& voice) { return voice == "Eloquence" ? "hello" : "\u06A9\u062A\u0627\u0628"; }

} // namespace

TEST_F(SpeakCommandLine, ATextAfterDoubleDashIsSpokenAndATextGivenTwoWaysIsRefused) {
    dir_->Write("work/in.txt", "\u0633\u0644\u0627\u0645");
    const struct Row {
        const char* what;
        std::string args;
        int status;
        std::string message = "";
    } rows[] = {
        {"a text that begins with -", "-o out.wav -- '-5 \u062F\u0631\u062C\u0647'", 0},
        {"options after --", "-o out.wav -- --xml '<b>'", 0},
        {"- after --: standard input", "-o out.wav -- - < in.txt", 0},
        {"the same text without --", "-o out.wav '-5 \u062F\u0631\u062C\u0647'", 2,
         "speak: unknown option -5 \u062F\u0631\u062C\u0647"},
        {"-f and words", "-f in.txt -o out.wav 'extra words'", 2,
         "speak: the text is given both with -f and on the command line; give it one way\n"},
        {"-f and standard input", "-f in.txt -o out.wav - < in.txt", 2, "speak: the text is given both with -f"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::filesystem::remove(Work() / "out.wav");
        const ProgramRun run = Speak(r.args);
        EXPECT_EQ(run.status, r.status) << run.out;
        if (r.status == 0) {
            EXPECT_GT(Peak(Samples()), 1000) << "spoken";
        } else {
            EXPECT_EQ(run.out.rfind(r.message, 0), 0u) << run.out;
            EXPECT_FALSE(std::filesystem::exists(Work() / "out.wav"));
        }
    }
}

// Nothing that no voice can say (pictures, marks, arrows, joiners, private
// characters, replacement characters, controls) is speech: exit 3 on every
// voice, its message, and a finished WAV that holds silence at most. One
// text holds them all, so a voice that says any of them fails the test.
TEST_F(SpeakCommandLine, TextWithNothingAVoiceCanSayIsExitThreeOnEveryVoice) {
    const std::string all = "\U0001F600 \u200B \u2060 \u2605 \u2192 \u221E \uE000 \uFFFD \x01\x02\x1B "
                            "\u200C \u0640 \uFEFF \U0001F600\u2605\u2192";
    const std::string texts[] = {all, "\U0001F600", "\x01\x02\x1B", "\u200C"};
    for (const char* voice : kVoices) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(voice) + ": " + text);
            dir_->Write("work/in.txt", text);
            const ProgramRun run = Speak(std::string("--voice ") + voice + " -f in.txt -o out.wav");
            EXPECT_EQ(run.status, 3) << run.out;
            EXPECT_EQ(speak_test::WithoutLog(run.out),
                      "speak: the voice produced no speech for this text (nothing it can speak); out.wav holds no "
                      "speech\n");
            const std::string wav = dir_->Read("work/out.wav");
            ASSERT_GE(wav.size(), 44u);
            EXPECT_EQ(speak_test::WavDataBytes(wav), wav.size() - 44) << "a finished WAV";
            EXPECT_LE(Peak(Samples()), speak::kSilentSampleLevel) << "silence at most";
        }
        EXPECT_GT(Peak(Samples(std::string("--voice ") + voice + " " + Word(voice), 0)), 1000) << "a word is speech";
    }
}

// A silence adds exactly its length, rounded to the nearest sample, wherever
// it stands and at any rate; one alone is no speech.
TEST_F(SpeakCommandLine, ASilenceLastsWhatItAsksToTheSampleOnEveryVoice) {
    const struct Row {
        uint32_t ms;
        size_t samples; // at 22,050 Hz
    } rows[] = {{1, 22}, {10, 221}, {100, 2205}};
    for (const char* voice : kVoices) {
        SCOPED_TRACE(voice);
        const std::string word = Word(voice), prefix = std::string("--voice ") + voice + " --xml ";
        auto Between = [&](uint32_t ms, const std::string& rate = "") {
            return Samples(prefix + rate + "'" + word + "<silence msec=\"" + std::to_string(ms) + "\"/>" + word + "'",
                           0)
                .size();
        };
        const size_t none = Between(0);
        for (const Row& r : rows) EXPECT_EQ(Between(r.ms), none + r.samples) << r.ms << " ms";
        EXPECT_EQ(Between(100, "--rate 10 "), Between(0, "--rate 10 ") + 2205) << "whatever the rate";

        const auto alone = Samples(prefix + "'<silence msec=\"1\"/>'", 3);
        EXPECT_EQ(alone.size(), 22u) << "a silence alone is no speech, and still lasts 1 ms";
        EXPECT_EQ(Peak(alone), 0);
    }
}
