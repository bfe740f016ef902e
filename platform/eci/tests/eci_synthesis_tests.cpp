// What the ECI stand-in speaks: audio, rates, buffers, index replies, abort,
// and which synthesizer each dialect reaches.
#include <gtest/gtest.h>

#include <flite/flite.h>

#include <cstdlib>
#include <ostream>

#include "platform/eci/tests/eci_client.h"
#include "testing/scratch_dir.h"

extern "C" {
cst_voice* register_cmu_us_kal16(const char* voxdir);
extern cst_voice* cmu_us_kal16_diphone;
}

namespace kel::eci {
namespace {

using testing::EciClient;
using testing::Event;

constexpr const char* kEnglish = "Hello world, this is a test of the speech library.";

// Samples flite itself makes of text with the American English voice, and their rate.
std::pair<size_t, int> FliteOwnLength(const char* text) {
    flite_init();
    cst_voice* voice = register_cmu_us_kal16(nullptr);
    cmu_us_kal16_diphone = nullptr;  // leave the library's voice slot free for the layer
    cst_wave* wave = flite_text_to_wave(text, voice);
    std::pair<size_t, int> result{static_cast<size_t>(wave->num_samples), wave->sample_rate};
    delete_wave(wave);
    delete_voice(voice);
    return result;
}

TEST(EciSynthesis, EnglishIsAboutAsLongAsFlitesOwnOutput) {
    auto [own, ownRate] = FliteOwnLength(kEnglish);
    EciClient client;
    ASSERT_TRUE(client.hand);
    EXPECT_EQ(eciGetParam(client.hand, ECI_PARAM_SAMPLE_RATE), 1);
    ASSERT_TRUE(client.Speak(kEnglish));
    double expected = static_cast<double>(own) * 11025 / ownRate;
    EXPECT_NEAR(static_cast<double>(client.samples.size()), expected, 0.03 * expected);
    EXPECT_GT(client.Peak(), 3000);
}

TEST(EciSynthesis, FullBuffersAndAFinalPartialOne) {
    EciClient client;
    ASSERT_TRUE(client.Speak(kEnglish));
    ASSERT_GT(client.Waveforms(), 3);
    for (size_t i = 0; i + 1 < client.events.size(); ++i) EXPECT_EQ(client.events[i].lParam, EciClient::kBufferSize);
    EXPECT_GT(client.events.back().lParam, 0);
    EXPECT_LE(client.events.back().lParam, EciClient::kBufferSize);
}

TEST(EciSynthesis, SampleRateParameterSetsTheOutputRate) {
    const std::pair<int, int> rates[] = {{0, 8000}, {1, 11025}, {2, 22050}};
    size_t at11025 = 0;
    {
        EciClient client;
        ASSERT_TRUE(client.Speak(kEnglish));
        at11025 = client.samples.size();
    }
    for (auto [value, hertz] : rates) {
        SCOPED_TRACE(hertz);
        EciClient client;
        EXPECT_EQ(eciSetParam(client.hand, ECI_PARAM_SAMPLE_RATE, value), 1);
        ASSERT_TRUE(client.Speak(kEnglish));
        double expected = static_cast<double>(at11025) * hertz / 11025;
        EXPECT_NEAR(static_cast<double>(client.samples.size()), expected, 0.01 * expected);
    }
    EciClient client;
    EXPECT_EQ(eciSetParam(client.hand, ECI_PARAM_SAMPLE_RATE, 3), -1);
    EXPECT_EQ(eciGetParam(client.hand, ECI_PARAM_SAMPLE_RATE), 1);
}

TEST(EciSynthesis, IndexRepliesStandAtTheExactSample) {
    const std::string first = "Good morning.";
    const std::string second = "How are you today?";
    size_t firstLength = 0, secondLength = 0;
    {
        EciClient alone;
        ASSERT_TRUE(alone.Speak(first));
        firstLength = alone.samples.size();
        alone.Clear();
        ASSERT_TRUE(alone.Speak(second));
        secondLength = alone.samples.size();
    }
    EciClient client;
    eciInsertIndex(client.hand, 7);
    eciAddText(client.hand, first.c_str());
    eciInsertIndex(client.hand, 42);
    eciAddText(client.hand, second.c_str());
    eciInsertIndex(client.hand, -3);
    ASSERT_EQ(eciSynthesize(client.hand), ECI_TRUE);
    ASSERT_EQ(eciSynchronize(client.hand), ECI_TRUE);

    std::vector<std::pair<long, size_t>> replies;  // index, samples delivered before it
    size_t delivered = 0;
    for (const Event& e : client.events) {
        if (e.message == ECI_MSG_INDEX_REPLY) replies.emplace_back(e.lParam, delivered);
        else delivered += static_cast<size_t>(e.lParam);
    }
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], std::make_pair(7L, size_t{0}));
    EXPECT_EQ(replies[1], std::make_pair(42L, firstLength));
    EXPECT_EQ(replies[2], std::make_pair(-3L, firstLength + secondLength));
    EXPECT_EQ(delivered, firstLength + secondLength);
}

TEST(EciSynthesis, VoiceParametersAtEachTextApply) {
    EciClient normal;
    ASSERT_TRUE(normal.Speak(kEnglish));

    EciClient changed;
    eciSetVoiceParam(changed.hand, 0, ECI_VOICE_SPEED, 100);
    eciSetVoiceParam(changed.hand, 0, ECI_VOICE_VOLUME, 50);
    eciAddText(changed.hand, kEnglish);
    // Later changes do not reach text added before them.
    eciSetVoiceParam(changed.hand, 0, ECI_VOICE_SPEED, 20);
    ASSERT_EQ(eciSynthesize(changed.hand), ECI_TRUE);
    ASSERT_EQ(eciSynchronize(changed.hand), ECI_TRUE);
    double half = normal.samples.size() / 2.0;
    EXPECT_NEAR(static_cast<double>(changed.samples.size()), half, 0.15 * half);
    EXPECT_NEAR(changed.Peak(), normal.Peak() / 2.0, 0.2 * normal.Peak());
}

struct AbortCase {
    int dialect;
    const char* text;
};

void PrintTo(const AbortCase& c, std::ostream* os) { *os << "dialect " << c.dialect; }

class EciAbort : public ::testing::TestWithParam<AbortCase> {};

TEST_P(EciAbort, AnAbortAnswerStopsAtThatBuffer) {
    EciClient full;
    ASSERT_EQ(eciSetParam(full.hand, ECI_PARAM_LANGUAGE_DIALECT, GetParam().dialect), ECI_DIALECT_AMERICAN_ENGLISH);
    ASSERT_TRUE(full.Speak(GetParam().text));
    ASSERT_GT(full.Waveforms(), 4);

    EciClient stopped;
    eciSetParam(stopped.hand, ECI_PARAM_LANGUAGE_DIALECT, GetParam().dialect);
    stopped.abortAtWaveform = 2;
    eciAddText(stopped.hand, GetParam().text);
    eciInsertIndex(stopped.hand, 5);
    EXPECT_TRUE(stopped.Speak(GetParam().text));
    EXPECT_EQ(stopped.events.size(), 2u);  // no further audio and no index reply

    // The instance speaks the next text whole.
    stopped.Clear();
    stopped.abortAtWaveform = 0;
    ASSERT_TRUE(stopped.Speak(GetParam().text));
    EXPECT_NEAR(static_cast<double>(stopped.samples.size()), static_cast<double>(full.samples.size()),
                0.02 * full.samples.size());
}

INSTANTIATE_TEST_SUITE_P(BothSynthesizers, EciAbort,
                         ::testing::Values(AbortCase{ECI_DIALECT_AMERICAN_ENGLISH, kEnglish},
                                           AbortCase{ECI_DIALECT_GERMAN, "Guten Morgen, wie geht es Ihnen heute?"}),
                         [](const ::testing::TestParamInfo<AbortCase>& info) {
                             return info.param.dialect == ECI_DIALECT_AMERICAN_ENGLISH ? "Flite" : "Espeak";
                         });

class EciCallLog : public ::testing::Test {
protected:
    void SetUp() override { setenv("KELMORO_ECI_CALL_LOG", (scratch.Path() / "calls.log").c_str(), 1); }
    void TearDown() override { unsetenv("KELMORO_ECI_CALL_LOG"); }
    std::string Log() const { return scratch.Read("calls.log"); }
    kel::testing::ScratchDir scratch{"eci-call-log"};
};

TEST_F(EciCallLog, EachDialectReachesItsSynthesizerAndLanguage) {
    struct Case {
        int code;
        const char* reaches;
        const char* text;
    };
    const Case cases[] = {
        {ECI_DIALECT_AMERICAN_ENGLISH, "speak flite cmu_us_kal16 ", "Hello"},
        {ECI_DIALECT_BRITISH_ENGLISH, "speak flite cmu_us_awb ", "Hello"},
        {ECI_DIALECT_CASTILIAN_SPANISH, "speak espeak es ", "Hola"},
        {ECI_DIALECT_LATIN_AMERICAN_SPANISH, "speak espeak es-419 ", "Hola"},
        {ECI_DIALECT_FRENCH, "speak espeak fr-fr ", "Bonjour"},
        {ECI_DIALECT_CANADIAN_FRENCH, "speak espeak fr-fr ", "Bonjour"},
        {ECI_DIALECT_GERMAN, "speak espeak de ", "Guten Tag"},
        {ECI_DIALECT_ITALIAN, "speak espeak it ", "Buongiorno"},
        {ECI_DIALECT_BRAZILIAN_PORTUGUESE, "speak espeak pt-br ", "Bom dia"},
        {ECI_DIALECT_FINNISH, "speak espeak fi ", "Hyv\xe4\xe4 p\xe4iv\xe4\xe4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reaches);
        std::filesystem::remove(scratch.Path() / "calls.log");
        EciClient client;
        ASSERT_NE(eciSetParam(client.hand, ECI_PARAM_LANGUAGE_DIALECT, c.code), -1);
        ASSERT_TRUE(client.Speak(c.text));
        EXPECT_NE(Log().find(c.reaches), std::string::npos) << Log();
        EXPECT_GT(client.Peak(), 2000);
    }
}

TEST_F(EciCallLog, RecordsCallsAndTheSettingsSpoken) {
    EciClient client;
    eciCopyVoice(client.hand, 2, 0);
    eciSetVoiceParam(client.hand, 0, ECI_VOICE_SPEED, 100);
    eciSetParam(client.hand, ECI_PARAM_LANGUAGE_DIALECT, ECI_DIALECT_ITALIAN);
    ASSERT_TRUE(client.Speak("Ciao"));
    std::string log = Log();
    for (const char* expected : {"eciCopyVoice 2 0 = 1", "eciSetVoiceParam 0 6 100 = 50",
                                 "eciSetParam 9 327680 = 65536", "eciAddText \"Ciao\" pitch=81 speed=100 volume=100",
                                 "speak espeak it rate=350 pitch=82 volume=100 output=11025 \"Ciao\""})
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
}

} // namespace
} // namespace kel::eci
