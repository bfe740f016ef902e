// The real MBROLA program behind a channel: what it speaks, how runs end,
// and what happens when the program fails.
#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/mbrola/mbrola_channel.h"
#include "platform/mbrola/program_channel.h"
#include "platform/mbrola/tests/audio_measure.h"
#include "platform/mbrola/tests/process_census.h"
#include "platform/mbrola/tests/real_mbrola.h"

namespace {

using kel::mbrola::ProgramChannel;
using kel::mbrola::ProgramVoice;
using kel::testing::kBad;
using kel::testing::kSalam;
using kel::testing::Samples;

ProgramVoice Voice(const std::string& program, const std::string& database) {
    ProgramVoice voice;
    voice.program = program;
    voice.database = database;
    return voice;
}

ProgramVoice Ir1() { return Voice(kel::testing::kMbrolaProgram, kel::testing::kMbrolaDatabase); }

// Everything one flushed run gives, and how the reading ended.
struct Spoken {
    Samples audio;
    int end = 0;
};

Spoken Speak(ProgramChannel& channel, const std::string& lines) {
    EXPECT_EQ(channel.Write(lines.c_str()), static_cast<int>(lines.size()));
    channel.Flush();
    Spoken run;
    int16_t block[2048];
    while ((run.end = channel.Read(block, 2048)) > 0) run.audio.insert(run.audio.end(), block, block + run.end);
    return run;
}

double PitchInTheMiddle(const Samples& audio, int rate) {
    // kBad's vowel starts 110 ms in and lasts 300 ms.
    size_t centre = static_cast<size_t>(0.26 * rate), width = static_cast<size_t>(0.05 * rate);
    return kel::testing::MeasurePeriodicity(audio, centre - width / 2, centre + width / 2, rate).pitch;
}

class ProgramChannelTest : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_REAL_MBROLA();
        auto alone = kel::testing::ProgramAlone(kSalam);
        ASSERT_TRUE(alone);
        salam = *alone;
        ASSERT_EQ(channel.Start(), 0) << channel.LastErrorText();
    }

    ProgramChannel channel {Ir1()};
    Samples salam; // what the program alone writes for kSalam
};

TEST_F(ProgramChannelTest, SpeaksExactlyWhatTheProgramWritesAlone) {
    EXPECT_EQ(channel.Frequency(), 16000);
    Spoken first = Speak(channel, kSalam);
    EXPECT_EQ(first.end, 0);
    EXPECT_EQ(first.audio, salam);
    EXPECT_EQ(channel.LastError(), 0) << channel.LastErrorText();

    // A time ratio line holds for what follows it, as the program's own does.
    Spoken slow = Speak(channel, ";; T = 2\n" + kSalam);
    EXPECT_NEAR(double(slow.audio.size()) / double(salam.size()), 2.0, 0.05);

    // Nothing flushed: a read answers at once.
    int16_t block[16];
    EXPECT_EQ(channel.Read(block, 16), 0);
}

TEST_F(ProgramChannelTest, WritesAreAllOrNothingAndWaitForTheFlush) {
    const std::string line = "a 100 50 120\n";
    EXPECT_LT(channel.Write(std::string(ProgramChannel::kQueueCapacity + 1, 'a').c_str()), 0);
    size_t taken = 0;
    while (channel.Write(line.c_str()) == static_cast<int>(line.size())) taken += line.size();
    EXPECT_EQ(taken, ProgramChannel::kQueueCapacity - ProgramChannel::kQueueCapacity % line.size());
    EXPECT_EQ(channel.Write(line.c_str()), 0);
    int16_t block[16];
    EXPECT_EQ(channel.Read(block, 16), 0); // not flushed, nothing spoken
    channel.Reset();
    EXPECT_EQ(Speak(channel, kSalam).audio, salam);
}

TEST_F(ProgramChannelTest, PitchRatioMultipliesEveryPitchAndOutputRateScalesTheVoice) {
    ProgramVoice feru = Ir1();
    feru.pitchRatio = 1.7;
    feru.outputRate = 18400;
    ProgramChannel high(feru);
    ASSERT_EQ(high.Start(), 0) << high.LastErrorText();
    EXPECT_EQ(high.Frequency(), 18400);
    Spoken plain = Speak(high, kBad);
    EXPECT_NEAR(PitchInTheMiddle(plain.audio, 18400), 120 * 1.7, 0.04 * 120 * 1.7);
    // Same duration: the output rate changes the voice, not the timing.
    Spoken normal = Speak(channel, kBad);
    EXPECT_NEAR(double(plain.audio.size()) / 18400, double(normal.audio.size()) / 16000, 0.01);

    // The program's F line would replace the voice's ratio; here it multiplies it.
    Spoken raised = Speak(high, ";; F = 1.2\n" + kBad);
    EXPECT_NEAR(PitchInTheMiddle(raised.audio, 18400), 120 * 1.2 * 1.7, 0.04 * 120 * 1.2 * 1.7);
}

TEST_F(ProgramChannelTest, ResetDropsTheRunAndTheNextIsAFreshVoices) {
    Speak(channel, kSalam); // the program now remembers an utterance
    channel.Write(kel::testing::Repeated(kSalam, 12).c_str());
    channel.Flush();
    int16_t block[2048];
    ASSERT_GT(channel.Read(block, 2048), 0);
    channel.Reset();
    EXPECT_EQ(channel.Read(block, 2048), 0);
    EXPECT_EQ(Speak(channel, kSalam).audio, salam);

    // The ratios the caller gave outlive the reset.
    Speak(channel, ";; T = 2\n" + kSalam);
    channel.Reset();
    EXPECT_NEAR(double(Speak(channel, kSalam).audio.size()) / double(salam.size()), 2.0, 0.05);
}

TEST_F(ProgramChannelTest, AKilledProgramFailsItsRunAndTheNextRunSpeaks) {
    const pid_t first = channel.Pid();
    channel.Write(kel::testing::Repeated(kSalam, 40).c_str());
    channel.Flush();
    int16_t block[2048];
    ASSERT_GT(channel.Read(block, 2048), 0);
    ASSERT_EQ(kill(first, SIGKILL), 0);
    int n;
    while ((n = channel.Read(block, 2048)) > 0) {}
    EXPECT_EQ(n, kel::mbrola::kProgramEnded);
    EXPECT_NE(channel.LastErrorText().find("signal 9"), std::string::npos) << channel.LastErrorText();
    EXPECT_EQ(channel.Read(block, 2048), 0); // the error is told once

    Spoken next = Speak(channel, kSalam);
    EXPECT_EQ(next.end, 0);
    EXPECT_EQ(next.audio, salam);
    EXPECT_NE(channel.Pid(), first);

    // Dying between runs costs the next run nothing.
    channel.Reset();
    const pid_t second = channel.Pid();
    ASSERT_EQ(kill(second, SIGKILL), 0);
    ASSERT_TRUE(kel::testing::AwaitEnded(second));
    Spoken after = Speak(channel, kSalam);
    EXPECT_EQ(after.end, 0);
    EXPECT_EQ(after.audio, salam);
}

TEST_F(ProgramChannelTest, ALineTheProgramRejectsFailsItsRunAndTheNextRunSpeaks) {
    for (const char* bad : {"a abc\n", "a 100 0 120 100\n", "a 100 0 120 100 120 50\n"}) {
        SCOPED_TRACE(bad);
        Spoken run = Speak(channel, kSalam + bad);
        EXPECT_EQ(run.end, kel::mbrola::kProgramEnded);
        EXPECT_NE(channel.LastErrorText().find("exit status"), std::string::npos) << channel.LastErrorText();
        Spoken next = Speak(channel, kSalam);
        EXPECT_EQ(next.end, 0);
        EXPECT_EQ(next.audio, salam);
    }
}

TEST_F(ProgramChannelTest, UnknownPhonesAreSilenceWithAWarning) {
    Spoken run = Speak(channel, "_ 50 50 110\nzz 100 50 120\n" + kSalam);
    EXPECT_EQ(run.end, 0);
    EXPECT_GT(run.audio.size(), salam.size());
    EXPECT_EQ(channel.LastError(), kel::mbrola::kUnknownPhone);
    EXPECT_NE(channel.LastErrorText().find("zz"), std::string::npos) << channel.LastErrorText();

    ProgramChannel tolerant(Ir1());
    tolerant.SetNoError(true);
    ASSERT_EQ(tolerant.Start(), 0);
    EXPECT_EQ(Speak(tolerant, "_ 50 50 110\nzz 100 50 120\n" + kSalam).audio, run.audio);
    EXPECT_EQ(tolerant.LastError(), 0) << tolerant.LastErrorText();
}

TEST_F(ProgramChannelTest, VolumeRatioScalesTheSamples) {
    channel.SetVolumeRatio(0.5f);
    Samples half = Speak(channel, kSalam).audio;
    ASSERT_EQ(half.size(), salam.size());
    for (size_t i = 0; i < half.size(); ++i) ASSERT_LE(std::abs(half[i] - salam[i] * 0.5), 0.5 + 1e-9) << i;
}

TEST(ProgramChannelStart, AMissingProgramOrDatabaseIsReportedAtStart) {
    SKIP_WITHOUT_REAL_MBROLA();
    kel::testing::ScratchDir dir("program-start");
    dir.Write("junk", std::string(4096, 'x'));
    struct Case {
        ProgramVoice voice;
        int code;
        const char* says;
    } cases[] = {
        {Voice("/nonexistent/mbrola", kel::testing::kMbrolaDatabase), kel::mbrola::kNoProgram, "/nonexistent/mbrola"},
        {Voice(kel::testing::kMbrolaProgram, "/nonexistent/ir1"), kel::mbrola::kBadDatabase, "/nonexistent/ir1"},
        {Voice(kel::testing::kMbrolaProgram, (dir.Path() / "junk").string()), kel::mbrola::kBadDatabase, "exit status"},
    };
    for (const Case& c : cases) {
        ProgramChannel channel(c.voice);
        EXPECT_EQ(channel.Start(), c.code) << c.says;
        EXPECT_NE(channel.LastErrorText().find(c.says), std::string::npos) << channel.LastErrorText();
        EXPECT_LE(channel.Pid(), 0);
    }
}

} // namespace
