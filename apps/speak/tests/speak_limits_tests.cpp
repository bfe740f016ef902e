// speak over every voice with inputs far beyond everyday text: long numbers,
// long words, runs of each punctuation mark, one very long sentence, and a
// voices.ini of many sections. Each run ends in processor time proportional
// to its input (a generous limit per character, set with ulimit -t), exits 0
// with audio or non-zero with a message, and never ends by a signal.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "apps/speak/tests/speak_run.h"

namespace {

namespace fs = std::filesystem;
using speak_test::ProgramRun;
using speak_test::RunIn;

// Processor seconds a run may take: a start-up allowance and a share per
// character, both many times what the programs need, so a slow machine or a
// sanitizer build passes and only time that grows faster than the input
// fails. English text on every voice reaches a synthesizer that needs about
// 1.5 ms a letter (flite); time that grows with the square of a 20,000-letter
// input still fails. Processor time, not the clock's: other programs on a
// busy machine make a run wait, not work (a 20,000-letter English word took
// 12 s of processor time and 46 s on the clock at a load of 25). A run that
// hangs without working is killed at ten times the limit on the clock.
#ifdef KELMORO_SLOW_BUILD
constexpr double kStartSeconds = 120, kSecondsPerCharacter = 0.04;
#else
constexpr double kStartSeconds = 30, kSecondsPerCharacter = 0.02;
#endif

std::string Repeat(const std::string& unit, size_t times) {
    std::string out;
    out.reserve(unit.size() * times);
    while (times-- > 0) out += unit;
    return out;
}

std::string Digits(size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += static_cast<char>('0' + (i * 7 + 3) % 10);
    return out;
}

// The punctuation marks the letters document lists, each a row of its own.
const char* const kMarks[] = {".",      ",",      "\u060C", ";",      "\u061B", ":",      "?",      "\u061F", "!",
                              "\u2026", "-",      "\u2013", "\u2014", "\u00A1", "\u00BF", "(",      ")",      "[",
                              "]",      "{",      "}",      "\u00AB", "\u00BB", "\"",     "'",      "\u201C", "\u201D",
                              "\u2018", "\u2039", "\u203A", "@",      "#",      "$",      "%",      "\u066A", "&",
                              "*",      "+",      "=",      "/",      "\\",     "|",      "_",      "~",      "^",
                              "`",      "<",      ">",      "\u2022", "\u00B0", "\u00D7", "\u00F7", "\u20AC", "\u00A3",
                              "\u00A9", "\u00AE", "\u00B1", "\u00A7", "\u066D", "\u066C", "\uFDFC"};

struct Input {
    std::string name;
    std::string text;
    size_t sections = 0; // extra voices.ini sections
};

std::vector<Input> Inputs(const std::string& group) {
    std::vector<Input> out;
    if (group == "numbers")
        for (size_t n : {50, 500, 5000}) out.push_back({std::to_string(n) + " digits", Digits(n)});
    if (group == "words") {
        for (size_t n : {200, 20000})
            out.push_back({"a Persian word of " + std::to_string(n) + " letters", Repeat("\u0628", n)});
        for (size_t n : {200, 20000})
            out.push_back({"a Latin word of " + std::to_string(n) + " letters", Repeat("a", n)});
        out.push_back({"a spelled run of 500 letters", "<spell>" + Repeat("\u0628", 500) + "</spell>"});
    }
    if (group == "punctuation")
        for (const char* mark : kMarks) out.push_back({std::string("1,000 of ") + mark, Repeat(mark, 1000)});
    if (group == "sentence")
        out.push_back({"100,000 characters in one sentence", Repeat("\u06A9\u062A\u0627\u0628 ", 20000)});
    if (group == "settings") out.push_back({"a voices.ini of 10,000 sections", "\u0633\u0644\u0627\u0645", 10000});
    return out;
}

class SpeakLimits : public testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(SpeakLimits, EveryRunEndsInTimeWithAudioOrAMessage) {
    const std::string voice = std::get<0>(GetParam()), group = std::get<1>(GetParam());
    kel::testing::ScratchDir dir("speak-limits");
    ProgramRun setup = RunIn(dir, SPEAK_SETUP_PROGRAM);
    ASSERT_EQ(setup.status, 0) << setup.out;
    const fs::path ini = dir.Path() / "user" / "voices.ini";
    const std::string installed = dir.Read("user/voices.ini");

    for (const Input& in : Inputs(group)) {
        SCOPED_TRACE(voice + ": " + in.name);
        std::string settings = installed;
        for (size_t i = 0; i < in.sections; ++i) settings += "\r\n[s" + std::to_string(i) + "]\r\nk=v\r\n";
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << settings;
        const bool xml = in.text.rfind("<spell>", 0) == 0;
        dir.Write("in.txt", in.text);
        fs::remove(dir.Path() / "out.wav");

        const size_t size = in.text.size() + settings.size();
        const long limit = static_cast<long>(kStartSeconds + kSecondsPerCharacter * static_cast<double>(size));
        ProgramRun run = RunIn(dir, "ulimit -t " + std::to_string(limit) + "; timeout -s KILL " +
                                        std::to_string(10 * limit) + " " + SPEAK_PROGRAM + " --voice " + voice +
                                        (xml ? " --xml" : "") + " -f '" + (dir.Path() / "in.txt").string() + "' -o '" +
                                        (dir.Path() / "out.wav").string() + "'");
        if (run.signal == SIGXCPU || run.signal == SIGKILL) {
            ADD_FAILURE() << "did not end within " << limit << " s of processor time (or " << 10 * limit
                          << " s on the clock)";
            continue;
        }
        EXPECT_EQ(run.signal, 0) << "ended by signal " << run.signal << ": " << run.out;
        if (run.signal != 0 || run.status < 0) continue;
        if (run.status == 0) {
            EXPECT_GT(fs::file_size(dir.Path() / "out.wav"), 44u) << "exit 0 with audio: " << run.out;
        } else {
            EXPECT_NE(run.out.find("speak: "), std::string::npos) << "a non-zero exit says why: " << run.out;
        }
    }
}

const char* const kVoices[] = {"Dalo", "Feru", "ESpeak", "Eloquence"};
const char* const kGroups[] = {"numbers", "words", "punctuation", "sentence", "settings"};

INSTANTIATE_TEST_SUITE_P(EveryVoice, SpeakLimits,
                         testing::Combine(testing::ValuesIn(kVoices), testing::ValuesIn(kGroups)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                         });

} // namespace
