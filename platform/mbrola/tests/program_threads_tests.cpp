// Voices in threads of their own, each with its own MBROLA program.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/mbrola/program_channel.h"
#include "platform/mbrola/tests/process_census.h"
#include "platform/mbrola/tests/real_mbrola.h"

namespace {

using kel::mbrola::ProgramChannel;
using kel::mbrola::ProgramVoice;
using Samples = std::vector<int16_t>;

constexpr int kVoices = 8;
constexpr int kSentences = 5;

// Each voice speaks at its own rate, so voices that swapped audio would show.
std::string Sentence(int voice) { return ";; T = " + std::to_string(1 + 0.1 * voice) + "\n" + kel::testing::kSalam; }

std::vector<Samples> SpeakAll(ProgramChannel& channel, const std::string& sentence, pid_t* pid = nullptr) {
    std::vector<Samples> out;
    if (channel.Start() != 0) return out;
    if (pid) *pid = channel.Pid();
    for (int i = 0; i < kSentences; ++i) {
        channel.Write(sentence.c_str());
        channel.Flush();
        Samples audio;
        int16_t block[700];
        int n;
        while ((n = channel.Read(block, 700)) > 0) audio.insert(audio.end(), block, block + n);
        if (n < 0) return {};
        out.push_back(audio);
    }
    return out;
}

ProgramVoice Ir1() {
    ProgramVoice voice;
    voice.program = kel::testing::kMbrolaProgram;
    voice.database = kel::testing::kMbrolaDatabase;
    return voice;
}

TEST(ProgramThreadsTest, EightVoicesInEightThreadsEachSpeakWithTheirOwnProgram) {
    SKIP_WITHOUT_REAL_MBROLA();
    const size_t children = kel::testing::ChildrenOf(getpid()).size();
    std::vector<std::vector<Samples>> expected(kVoices);
    for (int v = 0; v < kVoices; ++v) {
        ProgramChannel alone(Ir1());
        expected[v] = SpeakAll(alone, Sentence(v));
        ASSERT_EQ(expected[v].size(), size_t(kSentences));
    }
    ASSERT_NE(expected[0][0].size(), expected[1][0].size());

    std::vector<std::vector<Samples>> spoken(kVoices);
    std::vector<pid_t> pids(kVoices, 0);
    {
        std::vector<std::unique_ptr<ProgramChannel>> channels;
        for (int v = 0; v < kVoices; ++v) channels.push_back(std::make_unique<ProgramChannel>(Ir1()));
        std::vector<std::thread> threads;
        for (int v = 0; v < kVoices; ++v)
            threads.emplace_back([&, v] { spoken[v] = SpeakAll(*channels[v], Sentence(v), &pids[v]); });
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(kel::testing::ChildrenOf(getpid()).size(), children + kVoices);
    }
    for (int v = 0; v < kVoices; ++v) EXPECT_EQ(spoken[v], expected[v]) << "voice " << v;
    EXPECT_EQ(std::set<pid_t>(pids.begin(), pids.end()).size(), size_t(kVoices));
    EXPECT_EQ(kel::testing::ChildrenOf(getpid()).size(), children);
}

} // namespace
