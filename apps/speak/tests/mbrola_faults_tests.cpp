// speak over an MBROLA program that dies, stops or floods its error stream in
// the middle of a text (a fake that runs the real program and fails after so
// many lines of input). Each run ends with the whole audio, as an unbroken
// run gives it, and its events in order; or with exit 1, a message naming
// MBROLA and no file. Never exit 0 with audio missing, and never a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/speak/tests/speak_run.h"
#include "platform/mbrola/tests/real_mbrola.h"

namespace {

namespace fs = std::filesystem;
using speak_test::ProgramRun;
using speak_test::RunIn;

const std::string kParagraph = "امروز با دوستانم به کتابخانه‌ی شهر رفتیم و چند کتاب تازه درباره‌ی تاریخ ایران "
                               "گرفتیم. "
                               "بعد از ظهر هوا کمی سرد شد و باران آرامی روی خیابان‌های قدیمی شهر "
                               "بارید. "
                               "شب که به خانه برگشتیم مادرم غذای خوشمزه‌ای با برنج و سبزی آماده کرده "
                               "بود.";

struct Event {
    long long audio = 0;
    std::string line;
};

std::vector<Event> Words(const std::string& tsv) {
    std::vector<Event> out;
    size_t at = 0;
    while (at < tsv.size()) {
        size_t end = tsv.find('\n', at);
        if (end == std::string::npos) end = tsv.size();
        const std::string line = tsv.substr(at, end - at);
        at = end + 1;
        if (line.rfind("word\t", 0) != 0) continue;
        out.push_back({std::stoll(line.substr(5, line.find('\t', 5) - 5)), line});
    }
    return out;
}

class MbrolaFaults : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_REAL_MBROLA();
        ASSERT_EQ(RunIn(dir, SPEAK_SETUP_PROGRAM).status, 0);
        dir.Write("text.txt", kParagraph);
    }
    // speak with the environment given, the text to out.wav and its events to
    // out.tsv; a run that hangs is killed after ten minutes (signal 9).
    ProgramRun Speak(const std::string& environment) {
        fs::remove(dir.Path() / "out.wav");
        fs::remove(dir.Path() / "out.tsv");
        fs::remove(dir.Path() / "once");
        return RunIn(dir, "cd '" + dir.Path().string() + "' && " + environment + " timeout -s KILL 600 " +
                              SPEAK_PROGRAM + " -f text.txt -o out.wav --events out.tsv");
    }

    kel::testing::ScratchDir dir {"mbrola-faults"};
};

TEST_F(MbrolaFaults, AProgramThatDiesOrStopsMidTextCostsNoAudioOrFailsTheRequest) {
    const ProgramRun whole = Speak("");
    ASSERT_EQ(whole.status, 0) << whole.out;
    const auto wholeBytes = static_cast<double>(fs::file_size(dir.Path() / "out.wav"));
    const std::vector<Event> wholeWords = Words(dir.Read("out.tsv"));
    ASSERT_GT(wholeWords.size(), 30u);

    // A program started anew gives its first samples in milliseconds, and in
    // up to half a second on a busy machine: the stall time is ten times that.
    const std::string fake = std::string("KELMORO_MBROLA=") + FAKE_MBROLA_PROGRAM + " KELMORO_MBROLA_STALL_MS=5000 ";
    const std::string once = "KELMORO_FAKE_MBROLA_ONCE=once ";
    enum Outcome { Whole, Failed };
    const struct {
        const char* what;
        std::string environment;
        Outcome outcome;
    } rows[] = {
        {"killed in the second sentence", fake + once + "KELMORO_FAKE_MBROLA_AFTER=100", Whole},
        {"killed in the third sentence", fake + once + "KELMORO_FAKE_MBROLA_AFTER=200", Whole},
        {"stopped in the second sentence", fake + once + "KELMORO_FAKE_MBROLA_FAULT=stop KELMORO_FAKE_MBROLA_AFTER=100",
         Whole},
        {"flooding its error stream", fake + once + "KELMORO_FAKE_MBROLA_FAULT=flood KELMORO_FAKE_MBROLA_AFTER=100",
         Whole},
        // Every new program fails as well, before a word of its own is read whole.
        {"killed in the first sentence every time", fake + "KELMORO_FAKE_MBROLA_AFTER=3", Failed},
        {"stopped in the first sentence every time",
         fake + "KELMORO_FAKE_MBROLA_FAULT=stop KELMORO_FAKE_MBROLA_AFTER=3", Failed},
        {"flooding its error stream every time", fake + "KELMORO_FAKE_MBROLA_FAULT=flood KELMORO_FAKE_MBROLA_AFTER=3",
         Failed},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const ProgramRun run = Speak(r.environment);
        // A stopped or flooding program is noticed at the stall time, once or twice.
        EXPECT_EQ(run.signal, 0) << run.out;
        if (r.outcome == Failed) {
            EXPECT_EQ(run.status, 1) << run.out;
            EXPECT_NE(run.out.find("Sembrel: MBROLA stopped in the middle of the speech"), std::string::npos)
                << run.out;
            EXPECT_NE(run.out.find("speak: the voice failed in the middle of the speech; out.wav is not written"),
                      std::string::npos)
                << run.out;
            EXPECT_FALSE(fs::exists(dir.Path() / "out.wav"));
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(fs::exists(dir.Path() / "once")) << "the program did fail";
        // The new program's first word starts where the old one stopped, give
        // or take a few samples a phone.
        const auto bytes = static_cast<double>(fs::file_size(dir.Path() / "out.wav"));
        EXPECT_NEAR(bytes, wholeBytes, 0.01 * wholeBytes);
        const std::vector<Event> words = Words(dir.Read("out.tsv"));
        ASSERT_EQ(words.size(), wholeWords.size());
        for (size_t i = 0; i < words.size(); ++i) {
            EXPECT_NEAR(double(words[i].audio), double(wholeWords[i].audio), 0.01 * wholeBytes) << words[i].line;
            if (i > 0) {
                EXPECT_GE(words[i].audio, words[i - 1].audio) << "in order: " << words[i].line;
            }
            EXPECT_LE(words[i].audio, bytes - 44) << words[i].line;
        }
    }
}

// A program whose WAV header gives an impossible sample rate is refused at
// the voice's start, with the rate, and the voice speaks through the fallback.
TEST_F(MbrolaFaults, AProgramReportingAnImpossibleRateIsRefusedWithTheRate) {
    const ProgramRun run = Speak(std::string("KELMORO_MBROLA=") + FAKE_MBROLA_PROGRAM +
                                 " KELMORO_FAKE_MBROLA_FAULT=rate KELMORO_FAKE_MBROLA_RATE=1");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("the MBROLA program reports a sample rate of 1 Hz, where a voice has 4000 to 96000 Hz; "
                           "the voices speak through the formant fallback"),
              std::string::npos)
        << run.out;
    EXPECT_GT(fs::file_size(dir.Path() / "out.wav"), 44u + 22050u);
}

} // namespace
