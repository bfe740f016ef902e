// What the ECI stand-in speaks: audio, rates, buffers, index replies, abort,
// and which synthesizer each dialect reaches.
#include <gtest/gtest.h>

#include <flite/flite.h>

#include <cstdlib>
#include <ostream>
#include <sstream>

#include "platform/audio/peak_limiter.h"
#include "platform/audio/resampler.h"
#include "platform/eci/flite_utterances.h"
#include "platform/mbrola/tests/audio_measure.h"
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

// Where a sample is sound, in these tests: about -40 dBFS.
constexpr int kSoundFloor = 330;

// flite's own output of text with the American English voice, and its rate.
std::pair<std::vector<short>, int> FliteOwnSpeech(const char* text) {
    flite_init();
    cst_voice* voice = register_cmu_us_kal16(nullptr);
    cmu_us_kal16_diphone = nullptr; // leave the library's voice slot free for the layer
    cst_wave* wave = flite_text_to_wave(text, voice);
    std::pair<std::vector<short>, int> result {std::vector<short>(wave->samples, wave->samples + wave->num_samples),
                                               wave->sample_rate};
    delete_wave(wave);
    delete_voice(voice);
    return result;
}

TEST(EciSynthesis, EnglishIsAboutAsLongAsFlitesOwnSpeech) {
    auto [own, ownRate] = FliteOwnSpeech(kEnglish);
    EciClient client;
    ASSERT_TRUE(client.hand);
    EXPECT_EQ(eciGetParam(client.hand, ECI_PARAM_SAMPLE_RATE), 1);
    ASSERT_TRUE(client.Speak(kEnglish));
    const double expected = static_cast<double>(kel::testing::SpanOfSound(own, kSoundFloor).Length()) * 11025 / ownRate;
    const double got = static_cast<double>(kel::testing::SpanOfSound(client.samples, kSoundFloor).Length());
    EXPECT_NEAR(got, expected, 0.03 * expected);
    EXPECT_GT(client.Peak(), 3000);
}

// flite opens a text with about 200 ms of pause and closes it with about as
// much: heard as a late start, and as gaps around an English word in Persian.
// A text starts and ends close to its speech, and the pauses inside it stay.
TEST(EciSynthesis, ATextStartsCloseToItsSpeechAndKeepsThePausesInsideIt) {
    const std::pair<int, int> rates[] = {{1, 11025}, {2, 22050}};
    for (const char* text : {"Good morning. How are you?", "LG"}) {
        SCOPED_TRACE(text);
        const auto [own, ownRate] = FliteOwnSpeech(text);
        const kel::testing::SoundSpan ownSpan = kel::testing::SpanOfSound(own, kSoundFloor);
        ASSERT_GT(ownSpan.begin, static_cast<size_t>(ownRate) * 150 / 1000) << "flite's own opening pause";
        for (auto [value, hertz] : rates) {
            SCOPED_TRACE(hertz);
            EciClient client;
            ASSERT_EQ(eciSetParam(client.hand, ECI_PARAM_SAMPLE_RATE, value), 1);
            ASSERT_TRUE(client.Speak(text));
            const kel::testing::SoundSpan span = kel::testing::SpanOfSound(client.samples, kSoundFloor);
            ASSERT_GT(span.Length(), 0u);
            const size_t ms = static_cast<size_t>(hertz) / 1000;
            EXPECT_LE(span.begin, 100 * ms);
            EXPECT_LE(client.samples.size() - span.end, 100 * ms);
            const double ownLength = static_cast<double>(own.size()) * hertz / ownRate;
            EXPECT_LT(static_cast<double>(client.samples.size()), ownLength - 200.0 * ms)
                << "both of flite's outer pauses are cut";
        }
    }
    EciClient client;
    ASSERT_TRUE(client.Speak("Good morning. How are you?"));
    const kel::testing::SoundSpan span = kel::testing::SpanOfSound(client.samples, kSoundFloor);
    EXPECT_GT(kel::testing::LongestQuiet(client.samples, span.begin, span.end, kSoundFloor), 11025u * 150 / 1000)
        << "the pause after the first sentence";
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

// At 22,050 Hz English is converted once from flite's rate and sounds as it
// did through 11,025 Hz and a second conversion (how the engines heard it and
// set its level): the same samples within the converters' own tolerance.
TEST(EciSynthesis, EnglishAt22050SoundsAsThroughElevenKilohertz) {
    const char* text = "She sells sea shells, six of them, fresh and crisp.";
    EciClient through;
    ASSERT_TRUE(through.Speak(text));
    auto doubling = kel::audio::Resampler::Make(11025, 22050);
    std::vector<float> converted;
    ASSERT_TRUE(doubling && doubling->Process(through.samples.data(), through.samples.size(), converted) &&
                doubling->Drain(converted));
    kel::testing::Samples expected(converted.size());
    kel::audio::FloatToShort(converted.data(), converted.size(), expected.data());

    EciClient direct;
    ASSERT_EQ(eciSetParam(direct.hand, ECI_PARAM_SAMPLE_RATE, 2), 1);
    ASSERT_TRUE(direct.Speak(text));
    const kel::testing::Samples got(direct.samples.begin(), direct.samples.end());
    EXPECT_NEAR(static_cast<double>(got.size()), static_cast<double>(expected.size()), 2);
    EXPECT_GE(kel::testing::BestCorrelation(got, expected, 2), 0.999);
    EXPECT_LT(kel::testing::BandEnergyDb(got, 22050, 5600, 11025), -60) << "no more band than before";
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

    std::vector<std::pair<long, size_t>> replies; // index, samples delivered before it
    size_t delivered = 0;
    for (const Event& e : client.events) {
        if (e.message == ECI_MSG_INDEX_REPLY)
            replies.emplace_back(e.lParam, delivered);
        else
            delivered += static_cast<size_t>(e.lParam);
    }
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], std::make_pair(7L, size_t {0}));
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
    // eSpeak's first text after another user's voice may start with a longer
    // pause; the second is the measure.
    ASSERT_TRUE(full.Speak(GetParam().text));
    full.Clear();
    ASSERT_TRUE(full.Speak(GetParam().text));
    ASSERT_GT(full.Waveforms(), 4);

    EciClient stopped;
    eciSetParam(stopped.hand, ECI_PARAM_LANGUAGE_DIALECT, GetParam().dialect);
    stopped.abortAtWaveform = 2;
    eciAddText(stopped.hand, GetParam().text);
    eciInsertIndex(stopped.hand, 5);
    EXPECT_TRUE(stopped.Speak(GetParam().text));
    EXPECT_EQ(stopped.events.size(), 2u); // no further audio and no index reply

    // The instance speaks the next text whole.
    stopped.Clear();
    stopped.abortAtWaveform = 0;
    ASSERT_TRUE(stopped.Speak(GetParam().text));
    EXPECT_NEAR(static_cast<double>(stopped.samples.size()), static_cast<double>(full.samples.size()),
                0.02 * full.samples.size());
}

INSTANTIATE_TEST_SUITE_P(BothSynthesizers, EciAbort,
                         ::testing::Values(AbortCase {ECI_DIALECT_AMERICAN_ENGLISH, kEnglish},
                                           AbortCase {ECI_DIALECT_GERMAN, "Guten Morgen, wie geht es Ihnen heute?"}),
                         [](const ::testing::TestParamInfo<AbortCase>& info) {
                             return info.param.dialect == ECI_DIALECT_AMERICAN_ENGLISH ? "Flite" : "Espeak";
                         });

class EciCallLog : public ::testing::Test {
protected:
    void SetUp() override { setenv("KELMORO_ECI_CALL_LOG", (scratch.Path() / "calls.log").c_str(), 1); }
    void TearDown() override { unsetenv("KELMORO_ECI_CALL_LOG"); }
    std::string Log() const { return scratch.Read("calls.log"); }
    // The texts the log's "speak flite" lines show: what each flite call got.
    std::vector<std::string> FliteTexts() const {
        std::vector<std::string> texts;
        std::istringstream lines(Log());
        for (std::string line; std::getline(lines, line);) {
            size_t speak = line.find(" speak flite ");
            if (speak == std::string::npos || speak != line.find(' ')) continue;
            size_t open = line.find(" \"", speak);
            texts.push_back(line.substr(open + 2, line.size() - open - 3));
        }
        return texts;
    }
    kel::testing::ScratchDir scratch {"eci-call-log"};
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
    EXPECT_EQ(eciGetVoiceParam(client.hand, 0, ECI_VOICE_PITCH_BASELINE), 81);
    eciSetVoiceParam(client.hand, 0, ECI_VOICE_SPEED, 100);
    eciSetParam(client.hand, ECI_PARAM_LANGUAGE_DIALECT, ECI_DIALECT_ITALIAN);
    ASSERT_TRUE(client.Speak("Ciao"));
    eciAddText(client.hand, "tab\there\\\xe9");
    std::string log = Log();
    for (const char* expected :
         {"eciRegisterCallback", "eciSetOutputBuffer 1024", "eciCopyVoice 2 0 = 1", "eciGetVoiceParam 0 2 = 81",
          "eciSetVoiceParam 0 6 100 = 50", "eciSetParam 9 327680 = 65536",
          "eciAddText \"Ciao\" pitch=81 speed=100 volume=100",
          "speak espeak it rate=350 pitch=82 volume=100 output=11025 \"Ciao\"", "eciAddText \"tab\\x09here\\\\\xe9\""})
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
}

// Texts that once overflowed a buffer in flite's tokeniser: each is spoken to
// its end on every dialect it can reach, and flite never gets a token longer
// than its bound.
TEST_F(EciCallLog, LongPunctuationRunsAreSpokenOnEveryDialect) {
    const std::pair<const char*, std::string> texts[] = {
        {"400 ?", std::string(400, '?')},
        {"400 !", std::string(400, '!')},
        {"1,000 .", std::string(1000, '.')},
        {"a word and 500 )", "word" + std::string(500, ')')},
        // 1,000 Persian letters as a client reduces them to bytes: '?' or their low byte.
        {"1,000 Persian letters as ?", std::string(1000, '?')},
        {"1,000 Persian letters as low bytes",
         [] {
             std::string low;
             for (int i = 0; i < 500; ++i) low += "\x29\x2c"; // U+0629 and U+062C
             return low;
         }()},
    };
    const int dialects[] = {ECI_DIALECT_AMERICAN_ENGLISH, ECI_DIALECT_BRITISH_ENGLISH, ECI_DIALECT_GERMAN};
    for (int dialect : dialects) {
        for (const auto& [name, text] : texts) {
            SCOPED_TRACE(std::string(name) + " on dialect " + std::to_string(dialect));
            std::filesystem::remove(scratch.Path() / "calls.log");
            EciClient client;
            ASSERT_NE(eciSetParam(client.hand, ECI_PARAM_LANGUAGE_DIALECT, dialect), -1);
            EXPECT_TRUE(client.Speak(text));
            for (const std::string& spoken : FliteTexts())
                for (size_t token = 0; token != std::string::npos;) {
                    size_t end = spoken.find(' ', token);
                    EXPECT_LE((end == std::string::npos ? spoken.size() : end) - token, kFliteMaxToken);
                    token = end == std::string::npos ? end : end + 1;
                }
        }
    }
}

// flite's time grows with the square of what one call gets, so the work is
// counted in what each call gets: a text twice as long takes at most twice as
// many calls, none of them larger than the bounds.
TEST_F(EciCallLog, FliteWorkGrowsLinearlyWithTheText) {
    struct Case {
        const char* name;
        std::string unit; // repeated to make the text
        size_t times;
    };
    const Case cases[] = {
        {"one long token", "abcdefghij", 110},
        {"one long sentence", "go ", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t calls[2] = {};
        for (int twice = 0; twice < 2; ++twice) {
            std::filesystem::remove(scratch.Path() / "calls.log");
            std::string text;
            for (size_t i = 0; i < c.times * (twice + 1); ++i) text += c.unit;
            EciClient client;
            ASSERT_TRUE(client.Speak(text));
            std::string spokenLetters;
            for (std::string spoken : FliteTexts()) {
                ++calls[twice];
                EXPECT_LE(spoken.size(), kFliteMaxUtterance);
                std::erase(spoken, ' ');
                spokenLetters += spoken;
            }
            std::erase(text, ' ');
            EXPECT_EQ(spokenLetters, text);
        }
        EXPECT_GT(calls[0], 1u);
        EXPECT_LE(calls[1], 2 * calls[0] + 1);
    }
}

} // namespace
} // namespace kel::eci
