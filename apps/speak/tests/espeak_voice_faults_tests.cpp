// The ESpeak voice as speak's user meets it when eSpeak itself fails: the
// texts that made espeak-ng abort are heard whole, its co-process killed in
// the middle of a long text costs nothing heard, a long sentence's pieces
// sound as one, and every voice says a Latin letter by its base letter.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/speak/tests/speak_run.h"
#include "platform/mbrola/tests/audio_measure.h"
#include "testing/child_program.h"
#include "testing/repeat.h"
#include "testing/scratch_dir.h"

using speak_test::ProgramRun;
using speak_test::RunIn;

namespace {

namespace fs = std::filesystem;
using kel::testing::Repeat;

class EspeakVoiceFaults : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(RunIn(dir, SPEAK_SETUP_PROGRAM).status, 0); }

    struct Result {
        ProgramRun run;
        std::vector<int16_t> samples;
    };

    Result Speak(const std::string& voice, const std::string& text, const std::string& options = "") {
        dir.Write("text", text);
        const std::string wav = (dir.Path() / "out.wav").string();
        fs::remove(wav);
        Result r;
        r.run = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice " + voice + " " + options + " -f '" +
                               (dir.Path() / "text").string() + "' -o '" + wav + "'");
        r.samples = speak_test::WavSamples(dir.Read("out.wav"));
        return r;
    }

    kel::testing::ScratchDir dir {"speak-espeak-faults"};
};

// A letter's dot, then a character eSpeak passes over, then a long word:
// eSpeak gathers the word with the letter, which aborted it. Each is heard
// as the same text without that character, on its own, inside Persian and
// in SAPI XML.
TEST_F(EspeakVoiceFaults, WhatEspeakPassesOverBetweenADotAndALongWordIsSpokenWhole) {
    const std::string word = Repeat(std::string("ba"), 90);
    const struct Between {
        const char* name;
        std::string text;
        bool inXml;
    } between[] = {
        {"nothing", "", true},
        {"ZWNJ", "\u200C", true},
        {"ZWJ", "\u200D", true},
        {"soft hyphen", "\u00AD", true},
        {"tatweel", "\u0640", true},
        {"byte-order mark", "\uFEFF", true},
        {"NUL", std::string(1, '\0'), false},
        {"escape", "\x1B", false},
        {"variation selector", "\uFE0F", true},
        {"combining mark", "\u0301", true},
    };
    const struct Form {
        const char* name;
        std::string before, after;
        const char* options;
    } forms[] = {
        {"alone", "", "", ""},
        {"inside Persian", "او آمد ", " و کتاب را برداشت", ""},
        {"in SAPI XML", "<bookmark mark='1'/><emph>", "</emph>", "--xml"},
    };
    for (const Form& form : forms) {
        const Result plain = Speak("ESpeak", form.before + "x." + word + form.after, form.options);
        ASSERT_EQ(plain.run.status, 0) << plain.run.out;
        for (const Between& b : between) {
            if (!b.inXml && *form.options) continue; // not a character XML may hold
            SCOPED_TRACE(std::string(form.name) + ", " + b.name);
            const Result r = Speak("ESpeak", form.before + "x." + b.text + word + form.after, form.options);
            EXPECT_EQ(r.run.status, 0) << r.run.out.substr(0, 300);
            EXPECT_EQ(r.run.out, "");
            EXPECT_NEAR(static_cast<double>(r.samples.size()), static_cast<double>(plain.samples.size()),
                        0.1 * static_cast<double>(plain.samples.size()));
        }
    }
}

// The co-process found among the children of pid.
pid_t CoprocessOf(pid_t host) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream status(entry.path() / "status");
        std::string line, command;
        pid_t parent = 0;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0) command = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind("PPid:", 0) == 0) parent = std::stoi(line.substr(5));
        }
        if (parent == host && command.rfind("kel-espeak", 0) == 0) return std::stoi(name);
    }
    return 0;
}

bool Exists(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all;
    if (!std::getline(stat, all)) return false;
    const size_t close = all.rfind(')');
    return close == std::string::npos || all.size() <= close + 2 || all[close + 2] != 'Z';
}

// Killed in the middle of a long text, whatever the signal, eSpeak's
// co-process is started anew: the rest is heard, nothing twice, the end is
// said once, and no co-process outlives speak.
TEST_F(EspeakVoiceFaults, ACoprocessKilledInTheMiddleCostsNothingHeard) {
    const std::string text = Repeat(std::string("او کتاب را برداشت و به خانه رفت. "), 40);
    dir.Write("text", text);
    const Result whole = Speak("ESpeak", text);
    ASSERT_EQ(whole.run.status, 0) << whole.run.out;
    for (int signal : {SIGKILL, SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(signal);
        const std::string raw = (dir.Path() / "out.raw").string(), errors = (dir.Path() / "errors").string();
        kel::testing::ChildProgram speak("/bin/sh",
                                         {"-c", "exec '" + std::string(SPEAK_PROGRAM) + "' --voice ESpeak -f '" +
                                                    (dir.Path() / "text").string() + "' -o - > '" + raw + "' 2> '" +
                                                    errors + "'"},
                                         {{"KELMORO_REGISTRY_DIR", (dir.Path() / "registry").string()},
                                          {"KELMORO_USER_DIR", (dir.Path() / "user").string()},
                                          {"XDG_STATE_HOME", (dir.Path() / "state").string()}});
        ASSERT_TRUE(speak.Started());
        speak.idle = [] {}; // its streams go to files: look until the time is up
        pid_t coprocess = 0;
        // In the middle: a fifth of the audio is out.
        ASSERT_TRUE(speak.Until(
            [&] {
                std::error_code ec;
                const auto size = fs::file_size(raw, ec);
                if (!coprocess) coprocess = CoprocessOf(speak.Pid());
                return coprocess && !ec && size > whole.samples.size() * 2 / 5;
            },
            std::chrono::seconds(120)));
        ASSERT_EQ(kill(coprocess, signal), 0);
        EXPECT_EQ(speak.Exit(std::chrono::seconds(300)), 0);
        const std::string said = dir.Read("errors");
        EXPECT_EQ(speak_test::Count(said, "eSpeak's process ended"), 1u) << said;
        // Said as the signal, or as the exit status a sanitizer's own fault handler gives.
        EXPECT_EQ(speak_test::Count(said, "signal " + std::to_string(signal)) + speak_test::Count(said, "exit status"),
                  1u)
            << said;
        EXPECT_NEAR(static_cast<double>(fs::file_size(raw)) - 44, 2.0 * static_cast<double>(whole.samples.size()),
                    0.02 * 2.0 * static_cast<double>(whole.samples.size()));
        EXPECT_FALSE(Exists(coprocess));
    }
}

// The first silence after "او آمد،" in a long sentence, spoken in pieces,
// lasts as long as in a short one spoken whole.
TEST_F(EspeakVoiceFaults, APieceCutAddsNoPause) {
    auto firstPauseMs = [](const std::vector<int16_t>& samples) {
        // The first silence of 100 ms or more inside the speech.
        const kel::testing::SoundSpan span = kel::testing::SpanOfSound(samples, 300);
        const auto runs = kel::testing::QuietRuns(samples, span.begin, span.end, 300, 2205);
        return runs.empty() ? 0.0 : static_cast<double>(runs.front().second) * 1000 / 22050;
    };
    const Result shortOne = Speak("ESpeak", "او آمد، و کتاب را برداشت");
    const Result longOne = Speak("ESpeak", "او آمد، " + Repeat(std::string("و کتاب را برداشت "), 30));
    ASSERT_EQ(shortOne.run.status, 0);
    ASSERT_EQ(longOne.run.status, 0);
    const double expected = firstPauseMs(shortOne.samples);
    EXPECT_GT(expected, 100);
    EXPECT_NEAR(firstPauseMs(longOne.samples), expected, 40);
}

// Every voice says a Latin letter outside Latin-1, and a fullwidth or
// mathematical one, as its base letter: about as long as the plain word.
TEST_F(EspeakVoiceFaults, EveryVoiceSaysALetterByItsBaseLetter) {
    const struct Row {
        std::string text, plain;
    } rows[] = {
        {"Phạm", "Pham"},  {"Nguyễn", "Nguyen"},    {"ǎȁḍ", "aad"},
        {"ＡＢＣ", "ABC"}, {"Ｈｅｌｌｏ", "Hello"}, {"𝐰𝐨𝐫𝐝", "word"},
    };
    for (const char* voice : {"ESpeak", "Dalo", "Eloquence"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(voice) + " " + row.text);
            const Result plain = Speak(voice, row.plain);
            const Result r = Speak(voice, row.text);
            EXPECT_EQ(r.run.status, 0) << r.run.out;
            EXPECT_NEAR(static_cast<double>(r.samples.size()), static_cast<double>(plain.samples.size()),
                        0.15 * static_cast<double>(plain.samples.size()));
        }
    }
}

} // namespace
