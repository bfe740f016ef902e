// speak writes its audio as it comes: to a file whose header it fixes at the
// end, or to a pipe with the sizes left unknown; and its memory does not grow
// with the length of the text.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "apps/speak/tests/speak_run.h"
#include "apps/speak/wave_writer.h"
#include "testing/scratch_dir.h"

namespace {

using speak_test::ProgramRun;
using speak_test::RunIn;

const char* const kSentences[] = {
    "امروز با دوستانم به کتابخانه‌ی شهر رفتیم و چند کتاب تازه درباره‌ی تاریخ "
    "ایران "
    "گرفتیم.",
    "بعد از ظهر هوا کمی سرد شد و باران آرامی روی خیابان‌های قدیمی "
    "شهر "
    "بارید.",
    "شب که به خانه برگشتیم مادرم غذای خوشمزه‌ای با برنج و سبزی آماده "
    "کرده "
    "بود.",
    // English words go to the English synthesizer between the Persian runs.
    "پس از شام پیام‌های email و صفحه‌ی GitHub را خواندیم.",
};

// A text of about this many words, sentence after sentence.
std::string Text(size_t words) {
    std::string text;
    size_t count = 0;
    for (size_t i = 0; count < words; ++i) {
        const std::string sentence = kSentences[i % std::size(kSentences)];
        text += (text.empty() ? "" : " ") + sentence;
        for (char c : sentence) count += c == ' ';
        ++count;
    }
    return text;
}

uint32_t Get32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return v;
}

// Peak resident memory in kB of a command run as RunIn runs it.
long PeakKb(const kel::testing::ScratchDir& dir, const std::string& command) {
    const std::string root = dir.Path().string();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("KELMORO_REGISTRY_DIR", (root + "/registry").c_str(), 1);
        setenv("KELMORO_USER_DIR", (root + "/user").c_str(), 1);
        setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
        // Under AddressSanitizer freed memory waits in a quarantine, which
        // would grow with the text; without it the figures compare.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                                    "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        execl("/bin/sh", "sh", "-c", ("exec " + command + " 2>/dev/null").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

} // namespace

TEST(WaveStream, AFileGetsItsSizesAndAPipeKeepsThemUnknown) {
    kel::testing::ScratchDir dir("speak-stream");
    ASSERT_EQ(RunIn(dir, SPEAK_SETUP_PROGRAM).status, 0);
    const std::string file = (dir.Path() / "file.wav").string(), piped = (dir.Path() / "piped.wav").string();
    const std::string say = std::string(SPEAK_PROGRAM) + " '" + kSentences[0] + "' -o ";
    ProgramRun toFile = RunIn(dir, say + "'" + file + "'");
    ASSERT_EQ(toFile.status, 0) << toFile.out;
    ProgramRun toPipe = RunIn(dir, say + "- | cat > '" + piped + "'");
    ASSERT_EQ(toPipe.status, 0) << toPipe.out;

    const std::string a = dir.Read("file.wav"), b = dir.Read("piped.wav");
    ASSERT_GT(a.size(), 44u + 22050u) << "a second of speech";
    EXPECT_EQ(Get32(a, 4), a.size() - 8);
    EXPECT_EQ(Get32(a, 40), a.size() - 44);
    EXPECT_EQ(Get32(b, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Get32(b, 40), 0xFFFFFFFFu);
    EXPECT_EQ(a.substr(8, 32), b.substr(8, 32)) << "the same format";
    EXPECT_EQ(a.substr(44), b.substr(44)) << "the same samples";

    ProgramRun both = RunIn(dir, say + "- --events -");
    EXPECT_EQ(both.status, 2) << "the audio and the events cannot share standard output";
}

TEST(WaveStream, AWriteThatFailsEndsTheSpeechWithAMessage) {
    kel::testing::ScratchDir dir("speak-full");
    ASSERT_EQ(RunIn(dir, SPEAK_SETUP_PROGRAM).status, 0);
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    dir.Write("text.txt", Text(300));
    ProgramRun full = RunIn(dir, std::string(SPEAK_PROGRAM) + " -f '" + (dir.Path() / "text.txt").string() +
                                     "' -o /dev/full");
    EXPECT_EQ(full.status, 1) << full.out;
    EXPECT_NE(full.out.find("cannot write /dev/full"), std::string::npos) << full.out;
}

// With an English word or two in every fourth sentence, so the English
// synthesizer's path is held to the same bound.
TEST(SpeakMemory, TwentyThousandWordsTakeNoMoreThanTenMegabytesAboveOneHundredFifty) {
    kel::testing::ScratchDir dir("speak-memory");
    ASSERT_EQ(RunIn(dir, SPEAK_SETUP_PROGRAM).status, 0);
    dir.Write("short.txt", Text(150));
    dir.Write("long.txt", Text(20000));
    const std::string speak = std::string(SPEAK_PROGRAM) + " -o /dev/null -f '" + dir.Path().string();
    const long shortKb = PeakKb(dir, speak + "/short.txt'");
    const long longKb = PeakKb(dir, speak + "/long.txt'");
    ASSERT_GT(shortKb, 0);
    ASSERT_GT(longKb, 0);
    EXPECT_LE(longKb - shortKb, 10 * 1024) << "150 words: " << shortKb << " kB, 20,000 words: " << longKb << " kB";
}
