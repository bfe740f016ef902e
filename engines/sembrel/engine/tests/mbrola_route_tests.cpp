// The MBROLA route through the recording analysis library (every character
// of a Persian word is one phone line of 100 ms) and the MBROLA stand-in:
// audio, events as the host's site receives them, ratios, abort, and two
// voices of one process speaking in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "engines/sembrel/engine/speech_ratios.h"
#include "engines/sembrel/engine/tests/speaking_fixture.h"
#include "platform/mbrola/tests/audio_measure.h"

using kel::sapi::SiteEvent;
using sembrel_test::InstallFolder;
using sembrel_test::Request;
using sembrel_test::Speaker;
using sembrel_test::Spoken;

namespace {

const char* const kVoicesIni = "[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n"
                               "[voice1]\ntoken-id=Kelmoro3-Feru\nen-name=Feru\nrate_value=100\n";

class MbrolaRoute : public testing::Test {
protected:
    MbrolaRoute() : install("mbrola-route") { install.WriteVoicesIni(kVoicesIni); }
    void SetUp() override { install.ScriptAnalysis(1); }

    std::string DebugLog() const {
        std::string log;
        if (!std::filesystem::exists(install.LogFolder())) return log;
        for (const auto& entry : std::filesystem::directory_iterator(install.LogFolder())) {
            std::ifstream in(entry.path(), std::ios::binary);
            log += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return log;
    }

    InstallFolder install;
};

// A Persian word of n characters (n phone lines of 100 ms in the fake analysis).
std::wstring Word(size_t n) { return std::wstring(n, L'\u0628'); }

double PitchOf(const Spoken& s) {
    const size_t middle = s.samples.size() / 2;
    return kel::testing::MeasurePeriodicity(s.samples, middle - 1500, middle + 1500, 22050).pitch;
}

} // namespace

TEST_F(MbrolaRoute, EachWordGetsOneEventAtItsPlaceInTheAudio) {
    Speaker speaker(install);
    ASSERT_TRUE(speaker.started);
    // Words of 4, 2, 3 and 1 characters at offsets 0, 5, 8 and 12.
    Spoken s = speaker.SpeakText(Word(4) + L" " + Word(2) + L" " + Word(3) + L" " + Word(1));
    auto words = s.Words();
    ASSERT_EQ(words.size(), 4u);
    ASSERT_EQ(s.events.size(), 4u) << "nothing sent twice";
    const int sourceOffsets[] = {0, 5, 8, 12}, lengths[] = {4, 2, 3, 1};
    const double startsMs[] = {0, 400, 600, 900};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(words[i].lParam, sourceOffsets[i]);
        EXPECT_EQ(words[i].wParam, static_cast<WPARAM>(lengths[i]));
        EXPECT_EQ(static_cast<int64_t>(words[i].audioOffset), speaker.BytesFor(startsMs[i]));
    }
    EXPECT_FLOAT_EQ(speaker.engine->TimeRatioValue(), 0.9f);
    // The audio is as long as the lines, at 22,050 Hz (the resampler holds back a sample or two).
    const int64_t expected = speaker.BytesFor(1000) / 2;
    EXPECT_NEAR(static_cast<double>(s.samples.size()), static_cast<double>(expected), 4.0);
    EXPECT_GT(kel::testing::Peak(s.samples), 1000);
}

TEST_F(MbrolaRoute, BookmarksArriveInOrderAtTheWordsThatFollowThem) {
    Speaker speaker(install);
    Spoken s = speaker.SpeakXml(Word(2) + L" <bookmark mark=\"42\"/>" + Word(3) + L"<bookmark mark=\"end\"/>");
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].kind, SPEI_WORD_BOUNDARY);
    EXPECT_EQ(s.events[1].kind, SPEI_TTS_BOOKMARK);
    EXPECT_EQ(s.events[1].wParam, 42u);
    EXPECT_EQ(s.events[1].text, L"42");
    EXPECT_EQ(s.events[2].kind, SPEI_WORD_BOUNDARY);
    EXPECT_EQ(s.events[3].kind, SPEI_TTS_BOOKMARK);
    EXPECT_EQ(s.events[3].wParam, 0u);
    EXPECT_EQ(s.events[3].text, L"end");
    EXPECT_EQ(static_cast<int64_t>(s.events[1].audioOffset), speaker.BytesFor(200));
    EXPECT_EQ(s.events[2].audioOffset, s.events[1].audioOffset);
    EXPECT_EQ(static_cast<int64_t>(s.events[3].audioOffset), speaker.BytesFor(500));
}

// A <silence> lasts what it says, a short one too, whatever the rate, and
// the words after it are placed after it.
TEST_F(MbrolaRoute, SilencesLastWhatTheySayAtAnyRate) {
    struct Row {
        const char* what;
        std::wstring xml;
        int rate;
        double silenceMs;
    } rows[] = {
        {"between two words", Word(2) + L"<silence msec=\"2000\"/>" + Word(3), 0, 2000},
        // Shorter than a frame of MBROLA's, which would round them away.
        {"a tenth of a second", Word(2) + L"<silence msec=\"100\"/>" + Word(3), 0, 100},
        {"ten milliseconds", Word(2) + L"<silence msec=\"10\"/>" + Word(3), 0, 10},
        {"one millisecond", Word(2) + L"<silence msec=\"1\"/>" + Word(3), 0, 1},
        {"at a fast rate", Word(2) + L"<silence msec=\"2000\"/>" + Word(3), 10, 2000},
        {"alone", L"<silence msec=\"1500\"/>", 0, 1500},
        {"held to ten minutes", Word(1) + L"<silence msec=\"2000000000\"/>", 0, 600000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Speaker speaker(install);
        Spoken plain = speaker.SpeakXml(std::regex_replace(r.xml, std::wregex(L"<silence[^>]*>"), L" "), {r.rate});
        Spoken s = speaker.SpeakXml(r.xml, {r.rate});
        const double silenceSamples = r.silenceMs * 22.05;
        EXPECT_NEAR(double(s.samples.size()), double(plain.samples.size()) + silenceSamples, 8.0);
        const auto words = s.Words(), plainWords = plain.Words();
        ASSERT_EQ(words.size(), plainWords.size());
        if (words.size() == 2) {
            EXPECT_NEAR(double(words[1].audioOffset), double(plainWords[1].audioOffset) + 2 * silenceSamples, 16.0);
        }
    }
}

// A bookmark with nothing to say around it still reaches the client, which
// may be waiting for it; it stands at the end of the audio before it.
TEST_F(MbrolaRoute, BookmarksWithNoTextAroundThemStillArrive) {
    Speaker speaker(install);
    struct Row {
        std::wstring xml;
        std::vector<std::wstring> marks;
        int64_t lastAt;
    } rows[] = {
        {L"<bookmark mark=\"alone\"/>", {L"alone"}, 0},
        {L"<bookmark mark=\"a\"/> <bookmark mark=\"b\"/>", {L"a", L"b"}, 0},
        {L"<bookmark mark=\"a\"/> - ", {L"a"}, 0},
        {Word(2) + L" - <bookmark mark=\"after\"/> -", {L"after"}, speaker.BytesFor(200)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(kel::text::WideToUtf8(r.xml));
        Spoken s = speaker.SpeakXml(r.xml);
        std::vector<std::wstring> marks;
        int64_t lastAt = -1;
        for (const auto& e : s.events)
            if (e.kind == SPEI_TTS_BOOKMARK) {
                marks.push_back(e.text);
                lastAt = static_cast<int64_t>(e.audioOffset);
            }
        EXPECT_EQ(marks, r.marks);
        EXPECT_NEAR(double(lastAt), double(r.lastAt), 8.0);
    }
}

TEST_F(MbrolaRoute, MoreEventsThanOneBatchAllArriveOnce) {
    Speaker speaker(install);
    std::wstring text;
    for (int i = 0; i < 620; ++i) text += Word(1) + L" ";
    Spoken s = speaker.SpeakText(text, Request {10, 100});
    auto words = s.Words();
    ASSERT_EQ(words.size(), 620u);
    ASSERT_EQ(s.events.size(), 620u);
    for (size_t i = 0; i < words.size(); ++i) {
        ASSERT_EQ(words[i].lParam, static_cast<LPARAM>(2 * i));
        if (i) {
            ASSERT_GT(words[i].audioOffset, words[i - 1].audioOffset);
        }
    }
}

TEST_F(MbrolaRoute, SpelledLetterIsSpokenFromItsLetterLinesWithoutEvents) {
    Speaker speaker(install);
    Spoken s = speaker.SpeakText(Word(1));
    EXPECT_TRUE(s.events.empty());
    // The letter's lines last 60 + 110 ms.
    EXPECT_NEAR(static_cast<double>(s.samples.size()), static_cast<double>(speaker.BytesFor(170) / 2), 4.0);
}

TEST_F(MbrolaRoute, RateAndVolumeChangeLengthAndLoudness) {
    Speaker speaker(install);
    const std::wstring text = Word(6) + L" " + Word(6);
    Spoken normal = speaker.SpeakText(text);
    Spoken fast = speaker.SpeakText(text, Request {10, 100});
    Spoken slow = speaker.SpeakText(text, Request {-10, 100});
    Spoken quiet = speaker.SpeakText(text, Request {0, 40});
    EXPECT_NEAR(double(fast.samples.size()) / double(normal.samples.size()), 0.6 / 0.9, 0.01);
    EXPECT_NEAR(double(slow.samples.size()) / double(normal.samples.size()), (0.9 + 1.5) / 0.9, 0.01);
    ASSERT_EQ(quiet.samples.size(), normal.samples.size());
    const double loudness = kel::testing::Rms(quiet.samples, 0, quiet.samples.size()) /
                            kel::testing::Rms(normal.samples, 0, normal.samples.size());
    EXPECT_NEAR(loudness, sembrel::VolumeRatio(40, 100, 50) / sembrel::VolumeRatio(100, 100, 50), 0.01);

    // Fragment adjustments of SAPI XML count too.
    Spoken adjusted = speaker.SpeakXml(L"<rate absspeed=\"10\">" + text + L"</rate>");
    EXPECT_EQ(adjusted.samples.size(), fast.samples.size());
}

TEST_F(MbrolaRoute, ALowVolumeIsSilenceNotInvertedSpeech) {
    install.WriteVoicesIni("[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\nvolume_value=0\n");
    Speaker speaker(install);
    Spoken s = speaker.SpeakText(Word(3), Request {0, 0});
    ASSERT_FALSE(s.samples.empty());
    EXPECT_EQ(kel::testing::Peak(s.samples), 0);
}

TEST_F(MbrolaRoute, AbortStopsWithinOneBlockAndEndsTheRequest) {
    Speaker speaker(install);
    const std::wstring sentence = Word(20) + L" " + Word(20) + L".";
    Spoken whole = speaker.SpeakXml(sentence + L"<bookmark mark=\"1\"/>" + sentence + L"<bookmark mark=\"2\"/>" +
                                    sentence);
    ASSERT_EQ(install.SentencesCalledBack(), 3);
    ASSERT_EQ(whole.events.size(), 8u);

    const uint64_t abortAt = 20000;
    Spoken aborted = speaker.SpeakXml(sentence + L"<bookmark mark=\"1\"/>" + sentence + L"<bookmark mark=\"2\"/>" +
                                          sentence,
                                      Request {0, 100, abortAt});
    const uint64_t bytes = aborted.samples.size() * 2;
    EXPECT_GE(bytes, abortAt);
    EXPECT_LT(bytes, abortAt + 8192) << "at most one block after the abort";
    EXPECT_EQ(install.SentencesCalledBack(), 4) << "no sentence after the one aborted";
    for (const SiteEvent& e : aborted.events) EXPECT_NE(e.kind, SPEI_TTS_BOOKMARK);

    // The next request speaks in full again.
    Spoken again = speaker.SpeakXml(sentence);
    EXPECT_EQ(again.samples.size(), speaker.SpeakXml(sentence).samples.size());
    EXPECT_EQ(again.Words().size(), 2u);
}

TEST_F(MbrolaRoute, TwoVoicesSpeakingInTurnKeepTheirOwnVoice) {
    Speaker dalo(install, sembrel_test::kDaloToken, L"ir1");
    Speaker feru(install, sembrel_test::kFeruToken, L"ir3");
    ASSERT_TRUE(dalo.started);
    ASSERT_TRUE(feru.started);
    const std::wstring text = Word(8) + L" " + Word(8);

    Spoken first = dalo.SpeakText(text);
    Spoken other = feru.SpeakText(text);
    Spoken again = dalo.SpeakText(text);

    EXPECT_NEAR(PitchOf(first), 110, 6);
    EXPECT_NEAR(PitchOf(other), 205, 10);
    EXPECT_NEAR(PitchOf(again), 110, 6);
    // Feru's "rate_value" 100 gives it a time ratio of 0.3; Dalo's ratios came back with Dalo.
    EXPECT_NEAR(double(other.samples.size()) / double(first.samples.size()), 0.3 / 0.9, 0.01);
    EXPECT_EQ(again.samples.size(), first.samples.size());
    EXPECT_EQ(again.samples, first.samples);

    // The analysis got each voice's index back before it analysed for it.
    const std::string calls = install.DravikCalls();
    const size_t toFeru = calls.rfind("SetOptions 7 1\n"), toDalo = calls.rfind("SetOptions 7 0\n");
    ASSERT_NE(toFeru, std::string::npos) << calls;
    ASSERT_NE(toDalo, std::string::npos) << calls;
    EXPECT_LT(toFeru, toDalo);
}

// Voices started, spoken with and released on two threads at once: each
// speaks its own whole every time, and a release touches what the voices
// share only under the engine lock (the thread build finds any access
// outside it).
TEST_F(MbrolaRoute, VoicesStartedSpokenWithAndReleasedOnTwoThreadsEachSpeakWhole) {
    const std::wstring text = Word(3);
    const wchar_t* const tokens[] = {sembrel_test::kDaloToken, sembrel_test::kFeruToken};
    const wchar_t* const databases[] = {L"ir1", L"ir3"};
    std::vector<int16_t> alone[2];
    for (int v = 0; v < 2; ++v) {
        Speaker speaker(install, tokens[v], databases[v]);
        ASSERT_TRUE(speaker.started);
        alone[v] = speaker.SpeakText(text).samples;
        ASSERT_FALSE(alone[v].empty());
    }
    ASSERT_NE(alone[0], alone[1]) << "each voice its own";

    constexpr int kRounds = 6;
    int whole[2] = {0, 0};
    std::vector<std::thread> threads;
    for (int v = 0; v < 2; ++v) {
        threads.emplace_back([&, v] {
            for (int round = 0; round < kRounds; ++round) {
                // A voice that lives on beside the next one, and one that goes at once.
                std::optional<Speaker> kept;
                kept.emplace(install, tokens[v], databases[v]);
                Speaker speaker(install, tokens[v], databases[v]);
                if (speaker.started && speaker.SpeakText(text).samples == alone[v]) ++whole[v];
                kept.reset();
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(whole[0], kRounds);
    EXPECT_EQ(whole[1], kRounds);
}

TEST_F(MbrolaRoute, TheShippedAnalysisSpeaksEveryWordWithItsEvent) {
    // The build's own engine folder: the real analysis with its data.
    Speaker speaker(kel::text::Utf8ToWide(KELMORO_RUNTIME_DIR) + L"/", sembrel_test::kDaloToken, L"ir1",
                    sembrel::HostMode::Other);
    ASSERT_TRUE(speaker.started);
    const std::wstring text = L"سلام. امروز ۲۵ آذر است.";
    Spoken s = speaker.SpeakText(text);
    ASSERT_GT(kel::testing::Peak(s.samples), 1000);
    auto words = s.Words();
    ASSERT_GE(words.size(), 4u) << "at least the words with a reading: numbers and dates always have one";
    EXPECT_EQ(words.size(), s.events.size());
    const std::set<std::wstring> tokens = {L"سلام", L".", L"امروز", L"۲۵", L"آذر", L"است"};
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(i);
        const auto offset = static_cast<size_t>(words[i].lParam), length = static_cast<size_t>(words[i].wParam);
        ASSERT_LE(offset + length, text.size());
        EXPECT_TRUE(tokens.count(text.substr(offset, length))) << kel::text::WideToUtf8(text.substr(offset, length));
        if (i) {
            EXPECT_GT(words[i].lParam, words[i - 1].lParam);
            EXPECT_GT(words[i].audioOffset, words[i - 1].audioOffset);
        }
        EXPECT_LT(words[i].audioOffset, s.samples.size() * 2);
    }
}

// Words whose lines are more than MBROLA's input can ever hold at once
// (lines of 7 bytes, an input of 8,192) are spoken in pieces, and the events
// of the words after them stand where those words are heard.
TEST_F(MbrolaRoute, WordsLongerThanMbrolasInputAreSpokenWhole) {
    struct Row {
        const char* what;
        std::vector<size_t> words;
    } rows[] = {
        {"a long word first", {1300, 2}},
        {"between two words", {2, 3000, 1}},
        {"two long words", {1200, 1500, 4}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Speaker speaker(install);
        std::wstring text;
        std::vector<double> startsMs;
        double ms = 0;
        for (size_t n : r.words) {
            if (!text.empty()) text += L" ";
            text += Word(n);
            startsMs.push_back(ms);
            ms += 100.0 * static_cast<double>(n);
        }
        Spoken s = speaker.SpeakText(text);
        // MBROLA rounds each run it is flushed with to a whole sample.
        const double slack = 4.0 + 4.0 * static_cast<double>(ms) / 100000.0;
        EXPECT_NEAR(static_cast<double>(s.samples.size()), static_cast<double>(speaker.BytesFor(ms) / 2), slack);
        auto words = s.Words();
        ASSERT_EQ(words.size(), r.words.size());
        for (size_t i = 0; i < words.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(double(words[i].audioOffset), double(speaker.BytesFor(startsMs[i])), 2 * slack);
            EXPECT_LE(words[i].audioOffset, s.samples.size() * 2) << "no event past the audio";
            if (i) {
                EXPECT_GT(words[i].audioOffset, words[i - 1].audioOffset);
            }
        }
    }
}

TEST_F(MbrolaRoute, AVoiceAtTheOutputRateIsNotResampled) {
    install.WriteVoicesIni("[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\nvoice_freq=22050\n");
    Speaker speaker(install);
    ASSERT_EQ(speaker.engine->VoiceRate(), 22050);
    Spoken s = speaker.SpeakText(Word(3));
    // MBROLA's own samples (it still speaks at 16,000 Hz), passed on as they are.
    EXPECT_EQ(s.samples.size(), static_cast<size_t>(std::llround(300 * speaker.engine->TimeRatioValue() * 16)));
}

// Memory that ran out while the analysis read the text fails the request,
// for want of memory, and says so; what was read is spoken.
TEST_F(MbrolaRoute, AnAnalysisShortOfMemoryFailsTheRequestAndSaysSo) {
    Speaker speaker(install);
    ASSERT_TRUE(speaker.started);
    install.ScriptAnalysis(3);
    testing::internal::CaptureStderr();
    const Spoken s = speaker.SpeakText(Word(3));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s.samples.empty()) << "what was read is spoken";
    EXPECT_TRUE(speaker.engine->RequestFailed());
    EXPECT_TRUE(speaker.engine->RequestOutOfMemory());
    EXPECT_NE(said.find("not enough memory"), std::string::npos) << said;

    install.ScriptAnalysis(1);
    speaker.SpeakText(Word(3));
    EXPECT_FALSE(speaker.engine->RequestOutOfMemory()) << "the next request starts afresh";
}
