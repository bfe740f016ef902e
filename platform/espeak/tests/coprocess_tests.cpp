// eSpeak in its co-process: the host never maps libespeak-ng, and outlives
// whatever ends the co-process; the request goes on with a new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/espeak/runtime.h"
#include "platform/text/utf.h"
#include "testing/child_program.h"
#include "testing/repeat.h"

namespace kel::espeak {
namespace {

namespace fs = std::filesystem;
using kel::testing::Repeat;

struct Heard {
    std::vector<short> samples;
    int calls = 0;
    // At this call, send signal to the co-process (0: never).
    int signalAtCall = 0;
    int signal = 0;
    pid_t coprocess = 0;
};

int Hear(const short* samples, int count, void* context) {
    auto* h = static_cast<Heard*>(context);
    ++h->calls;
    h->samples.insert(h->samples.end(), samples, samples + count);
    if (h->calls == h->signalAtCall && h->coprocess > 0) kill(h->coprocess, h->signal);
    return 0;
}

// Some twenty clauses of Persian phonemes: pieces of their own.
std::wstring LongText(const std::wstring& middle = L"") {
    const std::wstring clause = L"[[s'alA:m]] [[dOnj'A:]] [[ketA:b]] [[r'A:]] [[bardA:St]], ";
    return Repeat(clause, 10) + middle + Repeat(clause, 10);
}

SpeakRequest Request(Heard* heard, const std::wstring& text) {
    SpeakRequest request;
    request.text = text;
    request.voice = "persian";
    request.callback = Hear;
    request.context = heard;
    return request;
}

bool Maps(pid_t pid, const std::string& library) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos) return true;
    return false;
}

// Gone, or a zombie no one has reaped yet.
bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all;
    if (!std::getline(stat, all)) return true;
    const size_t close = all.rfind(')');
    return close != std::string::npos && all.size() > close + 2 && all[close + 2] == 'Z';
}

bool GoneWithin(pid_t pid, std::chrono::seconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (Gone(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Gone(pid);
}

class EspeakCoprocess : public ::testing::Test {
protected:
    void SetUp() override {
        InitialiseResult started = runtime.Initialise(
            text::Utf8ToWide(fs::path(KELMORO_ESPEAK_DATA).parent_path().string()));
        ASSERT_TRUE(started.ok) << text::WideToUtf8(started.error);
        Heard warm;
        ASSERT_EQ(runtime.Speak(Request(&warm, L"[[s'alA:m]]")), SpeakResult::Completed);
    }
    void TearDown() override {
        // The next test's co-process starts without the fault.
        unsetenv("KELMORO_ESPEAK_TEST_FAULT");
        unsetenv("KELMORO_ESPEAK_HANG_MS");
        if (pid_t pid = runtime.CoprocessId()) kill(pid, SIGKILL);
    }
    // A new co-process, with the environment the test set.
    void Restart() {
        const pid_t old = runtime.CoprocessId();
        ASSERT_GT(old, 0);
        kill(old, SIGKILL);
        ASSERT_TRUE(GoneWithin(old, std::chrono::seconds(30)));
        Heard warm;
        ASSERT_EQ(runtime.Speak(Request(&warm, L"[[s'alA:m]]")), SpeakResult::Completed);
        ASSERT_NE(runtime.CoprocessId(), old);
    }
    Runtime& runtime = Runtime::Instance();
};

// The sound server's and codecs' libraries never come into the co-process
// (eSpeak's audio library answers from the stand-in beside it), and eSpeak's
// own library never into the host.
TEST_F(EspeakCoprocess, OnlyTheCoprocessMapsEspeak) {
    const pid_t coprocess = runtime.CoprocessId();
    ASSERT_GT(coprocess, 0);
    EXPECT_FALSE(Maps(getpid(), "libespeak-ng"));
    EXPECT_TRUE(Maps(coprocess, "libespeak-ng"));
    EXPECT_TRUE(Maps(coprocess, "libkel_silent_audio.so"));
    for (const char* library : {"libpcaudio", "libpulse", "libasound", "libsndfile", "libX11"}) {
        EXPECT_FALSE(Maps(coprocess, library)) << library;
        EXPECT_FALSE(Maps(getpid(), library)) << library;
    }
}

// Killed in the middle of a long request, whatever the signal: a new
// co-process says the rest, and nothing heard is heard twice.
TEST_F(EspeakCoprocess, AnEndInTheMiddleIsTakenUpByANewCoprocess) {
    Heard whole;
    ASSERT_EQ(runtime.Speak(Request(&whole, LongText())), SpeakResult::Completed);
    ASSERT_GT(whole.calls, 20);
    for (int signal : {SIGKILL, SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(signal);
        const size_t endsBefore = runtime.CoprocessEnds();
        Heard cut;
        cut.coprocess = runtime.CoprocessId();
        cut.signal = signal;
        cut.signalAtCall = whole.calls / 2;
        SpeakTrouble trouble;
        EXPECT_EQ(runtime.Speak(Request(&cut, LongText()), &trouble), SpeakResult::Completed);
        EXPECT_EQ(trouble.restarts, 1);
        EXPECT_TRUE(trouble.lost.empty());
        // Said as the signal, or as the exit status a sanitizer's own fault handler gives.
        EXPECT_TRUE(trouble.how.find("signal " + std::to_string(signal)) != std::string::npos ||
                    trouble.how.find("exit status") != std::string::npos)
            << trouble.how;
        EXPECT_EQ(runtime.CoprocessEnds(), endsBefore + 1);
        EXPECT_TRUE(GoneWithin(cut.coprocess, std::chrono::seconds(30)));
        EXPECT_NE(runtime.CoprocessId(), cut.coprocess);
        EXPECT_NEAR(static_cast<double>(cut.samples.size()), static_cast<double>(whole.samples.size()),
                    0.02 * static_cast<double>(whole.samples.size()));
    }
}

// A piece that ends the co-process every time is left out, once, and named;
// the pieces before and after it are heard. A hang is such an end too.
TEST_F(EspeakCoprocess, APieceThatEndsItTwiceIsLeftOutAndNamed) {
    const std::wstring text = LongText(L"[[qoqnus]] [[qoqnus]], ");
    Heard whole;
    ASSERT_EQ(runtime.Speak(Request(&whole, text)), SpeakResult::Completed);
    struct Outcome {
        const char* fault;
        size_t heard;
        std::wstring lost;
    };
    std::vector<Outcome> outcomes;
    for (const char* fault : {"abort:qoqnus", "segv:qoqnus", "hang:qoqnus"}) {
        SCOPED_TRACE(fault);
        setenv("KELMORO_ESPEAK_TEST_FAULT", fault, 1);
        setenv("KELMORO_ESPEAK_HANG_MS", "2000", 1);
        Restart();
        Heard heard;
        SpeakTrouble trouble;
        EXPECT_EQ(runtime.Speak(Request(&heard, text), &trouble), SpeakResult::Completed);
        ASSERT_EQ(trouble.lost.size(), 1u);
        EXPECT_NE(text::WideToUtf8(trouble.lost[0]).find("qoqnus"), std::string::npos);
        EXPECT_LT(trouble.lost[0].size(), text.size() * 2 / 3) << "a piece, not the text";
        outcomes.push_back({fault, heard.samples.size(), trouble.lost[0]});
        // The runtime speaks on with a new co-process.
        Heard after;
        EXPECT_EQ(runtime.Speak(Request(&after, L"[[s'alA:m]]")), SpeakResult::Completed);
        EXPECT_GT(after.samples.size(), 2000u);
    }
    // What was heard and what was left out make the whole: nothing else
    // was lost, nothing said twice.
    unsetenv("KELMORO_ESPEAK_TEST_FAULT");
    Restart();
    for (const Outcome& outcome : outcomes) {
        SCOPED_TRACE(outcome.fault);
        Heard lost;
        ASSERT_EQ(runtime.Speak(Request(&lost, outcome.lost)), SpeakResult::Completed);
        EXPECT_NEAR(static_cast<double>(outcome.heard + lost.samples.size()), static_cast<double>(whole.samples.size()),
                    0.03 * static_cast<double>(whole.samples.size()));
    }
}

// A host that ends, however it ends, leaves no co-process behind.
TEST_F(EspeakCoprocess, AHostThatEndsLeavesNoCoprocess) {
    for (int signal : {0, SIGKILL}) {
        SCOPED_TRACE(signal);
        kel::testing::ChildProgram host("/proc/self/exe", {"--gtest_filter=EspeakHost.SpeaksUntilKilled"},
                                        {{"KELMORO_TEST_ESPEAK_HOST", signal ? "forever" : "once"}});
        ASSERT_TRUE(host.WaitFor("coprocess ", std::chrono::seconds(60))) << host.Output();
        ASSERT_TRUE(host.WaitFor("\n", std::chrono::seconds(60)));
        const size_t at = host.Output().find("coprocess ");
        const pid_t coprocess = std::atoi(host.Output().c_str() + at + 10);
        ASSERT_GT(coprocess, 0);
        if (signal) host.Signal(signal);
        EXPECT_NE(host.Exit(std::chrono::seconds(120)), -1);
        EXPECT_TRUE(GoneWithin(coprocess, std::chrono::seconds(30)));
    }
}

// The host of the test above: speaks, says its co-process, and speaks on
// until it is killed, or ends.
TEST(EspeakHost, SpeaksUntilKilled) {
    const char* how = std::getenv("KELMORO_TEST_ESPEAK_HOST");
    if (!how) GTEST_SKIP() << "run by AHostThatEndsLeavesNoCoprocess";
    Runtime& runtime = Runtime::Instance();
    ASSERT_TRUE(runtime.Initialise(text::Utf8ToWide(fs::path(KELMORO_ESPEAK_DATA).parent_path().string())).ok);
    Heard heard;
    ASSERT_EQ(runtime.Speak(Request(&heard, L"[[s'alA:m]]")), SpeakResult::Completed);
    std::fprintf(stderr, "coprocess %d\n", static_cast<int>(runtime.CoprocessId()));
    std::fflush(stderr);
    while (std::string(how) == "forever") runtime.Speak(Request(&heard, LongText()));
}

} // namespace
} // namespace kel::espeak
