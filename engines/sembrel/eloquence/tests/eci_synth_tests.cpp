// The English synthesizer as the stand-in sees it: the voice values it sets
// for each item, the dialect table, the bytes of the text, its failures, and
// the audio it writes to the site.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engines/sembrel/eloquence/eci_synth.h"
#include "engines/sembrel/eloquence/tests/eci_call_log.h"
#include "platform/sapi/engine_site.h"
#include "platform/win/message_box.h"

namespace {

using sembrel_test::EciCallLog;

struct Item {
    std::wstring text;
    SPVACTIONS action = SPVA_Speak;
    ULONG volume = 100;
    LONG rate = 0;
    LONG pitch = 0;
};

class EciSynth : public testing::Test {
protected:
    EciSynth() {
        previousSink_ = kel::win::SetMessageSink([this](const kel::win::ShownMessage& m) { messages.push_back(m); });
    }
    ~EciSynth() override { kel::win::SetMessageSink(previousSink_); }

    // Speaks the items as one queue, with the site's volume and rate.
    void Speak(CEciSynth& synth, const std::vector<Item>& items, USHORT volume = 100, LONG rate = 0) {
        std::vector<EnglishItem> queue(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            queue[i].state.eAction = items[i].action;
            queue[i].state.Volume = items[i].volume;
            queue[i].state.RateAdj = items[i].rate;
            queue[i].state.PitchAdj.MiddleAdj = items[i].pitch;
            queue[i].text = items[i].text.c_str();
            queue[i].length = static_cast<int32_t>(items[i].text.size());
            queue[i].next = i + 1 < items.size() ? &queue[i + 1] : nullptr;
        }
        site.SetVolume(volume);
        site.SetRate(rate);
        synth.SetSite(&site);
        synth.Speak(queue.data());
        synth.SetSite(nullptr);
    }
    // The value the last eciSetVoiceParam of a parameter set.
    int LastVoiceValue(int parameter) const {
        const std::string prefix = "eciSetVoiceParam 0 " + std::to_string(parameter) + " ";
        std::vector<std::string> lines = log.Lines(prefix);
        if (lines.empty()) return -1000;
        return std::stoi(lines.back().substr(prefix.size()));
    }

    EciCallLog log {"eci-synth"};
    kel::sapi::CEngineSite site;
    std::vector<kel::win::ShownMessage> messages;

private:
    kel::win::MessageSink previousSink_;
};

TEST_F(EciSynth, CreateSetsUpTheInstanceInOrder) {
    CEciSynth synth(3, 4, false);
    EXPECT_EQ(log.Lines(), (std::vector<std::string> {
                               "eciNew", "eciSetParam 5 1 = 1", "eciCopyVoice 4 0 = 1", "eciGetVoiceParam 0 2 = 56",
                               "eciRegisterCallback", "eciSetOutputBuffer 2048", "eciSetParam 0 0 = 0",
                               "eciSetParam 3 1 = 0", "eciSetParam 1 0 = 1", "eciSetParam 9 196608 = 65536"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(EciSynth, VolumeIsSapisTimesTheFragmentsEachAtMost100) {
    // As for the Persian words: 0 of either is silence.
    const struct {
        USHORT sapi;
        ULONG fragment;
        int volume;
    } cases[] = {{100, 100, 100}, {80, 50, 40}, {100, 250, 100}, {0, 0, 0}, {55, 0, 0}, {0, 100, 0}, {300, 60, 60}};
    CEciSynth synth(0, 0, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sapi << " " << c.fragment);
        Item word {L"go"};
        word.volume = c.fragment;
        Speak(synth, {word}, c.sapi);
        EXPECT_EQ(LastVoiceValue(ECI_VOICE_VOLUME), c.volume);
    }
}

TEST_F(EciSynth, SpeedFollowsTheRateHalvedOutsideTheHostAndStaysWithin1To254) {
    const struct {
        bool host;
        int32_t base;
        LONG sapi, fragment;
        int speed;
    } cases[] = {
        {false, 57, 10, 0, 85},                                                  // g = 5: 57 + 28.5, truncated
        {true, 57, 10, 0, 114},                                                  // g = 10
        {false, 57, 0, 0, 57},  {false, 57, -3, 0, 51},                          // -3 / 2 is -1: 57 - 5.7
        {false, 57, 3, 0, 62},  {true, 57, 5, 5, 114},    {false, 0, -10, 0, 1}, // rate base 0: never below 1
        {true, 0, -10, -10, 1}, {true, 200, 10, 10, 254},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.host << " " << c.base << " " << c.sapi << " " << c.fragment);
        CEciSynth synth(0, 0, c.host);
        synth.SetRate(c.base);
        Item word {L"go"};
        word.rate = c.fragment;
        Speak(synth, {word}, 100, c.sapi);
        EXPECT_EQ(LastVoiceValue(ECI_VOICE_SPEED), c.speed);
    }
}

TEST_F(EciSynth, PitchFollowsTheVoiceAndTheFragmentAndMarksALoneCapital) {
    const struct {
        int32_t voice;
        bool host;
        std::vector<std::wstring> words;
        LONG adjustment;
        int pitch;
    } cases[] = {
        {0, false, {L"B"}, 0, 70},                                 // a lone capital, 5 higher
        {0, false, {L"b"}, 0, 65},       {0, true, {L"B"}, 0, 65}, // the host marks capitals itself
        {0, false, {L"B", L"C"}, 0, 65}, {0, false, {L"BB"}, 0, 65},
        {0, false, {L"B"}, 2, 75},       {0, false, {L"go"}, -10, 15},
        {0, false, {L"go"}, 10, 99},     {1, false, {L"go"}, 0, 81}, // the female voice's own baseline
        {6, false, {L"go"}, -10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.voice << " " << c.host << " " << c.words.size() << " " << c.adjustment);
        CEciSynth synth(c.voice, 0, c.host);
        std::vector<Item> items;
        for (const std::wstring& word : c.words) items.push_back({word, SPVA_Speak, 100, 0, c.adjustment});
        Speak(synth, items);
        EXPECT_EQ(LastVoiceValue(ECI_VOICE_PITCH_BASELINE), c.pitch);
    }
}

TEST_F(EciSynth, DialectTableAndARefusedDialect) {
    const std::pair<int32_t, int> cases[] = {
        {0, 0x10000}, {1, 0x10001}, {2, 0x20000}, {3, 0x20001}, {4, 0x30000},  {5, 0x30001},
        {6, 0x40000}, {7, 0x50000}, {8, 0x70000}, {9, 0x90000}, {10, 0x10000}, {-1, 0x10000},
    };
    CEciSynth synth(0, 0, false);
    for (auto [value, code] : cases) {
        SCOPED_TRACE(value);
        log.Clear();
        synth.SetDialect(value);
        ASSERT_EQ(log.Lines("eciSetParam 9 ").size(), 1u);
        EXPECT_EQ(log.Lines("eciSetParam 9 ")[0].substr(0, 14 + std::to_string(code).size()),
                  "eciSetParam 9 " + std::to_string(code));
    }
    EXPECT_TRUE(messages.empty());

    setenv("KELMORO_ECI_DIALECTS", "0x10000,0x10001", 1);
    CEciSynth limited(0, 1, false);
    unsetenv("KELMORO_ECI_DIALECTS");
    EXPECT_TRUE(messages.empty());
    limited.SetDialect(6);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"Could not change language\n");
    EXPECT_EQ(log.Lines("eciSetParam 9 ").back(), "eciSetParam 9 262144 = -1");
}

TEST_F(EciSynth, TextReachesEloquenceOneByteACharacterAndOtherLatinLettersAsTheirBaseLetters) {
    // Marks make no sound: a word of 3,000 of them is quick to speak.
    std::wstring longWord;
    std::string longBytes;
    for (int i = 0; i < 3000; ++i) {
        longWord += L"?!.,;"[i % 5];
        longBytes += "?!.,;"[i % 5];
    }
    const struct {
        std::wstring text;
        std::string logged; // as the log writes it: control bytes escaped
    } cases[] = {
        {L"caf\u00e9", "caf\xe9 "},
        {std::wstring(L"a\0b", 3), "ab "}, // a NUL is left out and ends nothing
        {L"Erdo\u011Fan", "Erdogan "},
        {L"\u0141\u00F3d\u017A", "L\xf3"
                                 "dz "},
        {L"wor\u0301ld", "world "}, // a combining mark goes, never its letter
        {L"\u0153uvre Vi\u1EC7t", "oeuvre Viet "},
        // What has no Latin base is left out, not cut to some other letter:
        // a letter of another script, an emoji, a replaced invalid byte,
        // surrogates and values past the last code point, the upper half's controls.
        {L"\u0100x\u0627b", "Axb "},
        {L"a\U0001F600\uFFFDb", "ab "},
        {std::wstring {L'c', static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0x110000), L'd'}, "cd "},
        {L"e\u0085\u009F\u00A0f\u00FF", "e\xa0"
                                        "f\xff "},
        {L"\U0001F600\U0001F600", " "},
        {longWord, longBytes + " "},
    };
    CEciSynth synth(0, 0, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged.substr(0, 10));
        log.Clear();
        Speak(synth, {{c.text}});
        std::vector<std::string> added = log.Lines("eciAddText ");
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].substr(0, added[0].find("\" pitch=") + 1), "eciAddText \"" + c.logged + "\"");
    }
    // Items follow each other with a blank between; a bookmark sets the voice and adds no text.
    log.Clear();
    Speak(synth, {{L"one"}, {L"7", SPVA_Bookmark}, {L"two"}});
    std::vector<std::string> added = log.Lines("eciAddText ");
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].substr(0, 17), "eciAddText \"one \"");
    EXPECT_EQ(added[1].substr(0, 17), "eciAddText \"two \"");
    EXPECT_EQ(log.Lines("eciSetVoiceParam 0 6 ").size(), 3u);
}

TEST_F(EciSynth, WithoutAnInstanceNothingIsSpokenAndTheFailureIsShownOnce) {
    setenv("KELMORO_ECI_FAIL_NEW", "1", 1);
    CEciSynth synth(0, 0, false);
    unsetenv("KELMORO_ECI_FAIL_NEW");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"Can not create eci: ");
    EXPECT_FALSE(synth.HasInstance());
    synth.SetDialect(1);
    synth.SetVoice(2);
    Speak(synth, {{L"Windows"}});
    EXPECT_EQ(log.Lines(), std::vector<std::string> {"eciNew = null"});
    EXPECT_TRUE(site.Audio().empty());
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(EciSynth, AudioIsTheStandInsOwnResampledToTheOutputRate) {
    const size_t own = sembrel_test::StandInSamples("Windows ", 57);
    CEciSynth synth(0, 0, false);
    synth.SetOutputFormat(22050, 1);
    Speak(synth, {{L"Windows"}});
    const double expected = 2.0 * own;
    EXPECT_NEAR(site.Audio().size() / 2.0, expected, 0.01 * expected);
    EXPECT_EQ(synth.BytesWritten(), static_cast<int64_t>(site.Audio().size()));
    // The next request starts afresh: nothing of this one comes out before it.
    kel::sapi::CEngineSite second;
    synth.SetSite(&second);
    std::vector<EnglishItem> queue(1);
    queue[0].text = L"Windows";
    queue[0].length = 7;
    queue[0].state.Volume = 100;
    synth.Speak(queue.data());
    EXPECT_EQ(second.Audio().size(), site.Audio().size());
}

TEST_F(EciSynth, AnAbortStopsTheOutputWithinOneEloquenceBuffer) {
    std::wstring text;
    for (int i = 0; i < 30; ++i) text += L"This English sentence goes on and on. ";
    CEciSynth synth(0, 0, false);
    synth.SetOutputFormat(22050, 1);
    const uint64_t abortAt = 40000;
    site.AbortAfterBytes(abortAt);
    Speak(synth, {{text}});
    // One buffer of 2,048 samples at 11,025 Hz is 4,096 at 22,050 Hz, with
    // what the converter held back of the buffer before.
    EXPECT_GE(site.BytesWritten(), abortAt);
    EXPECT_LE(site.BytesWritten(), abortAt + (4096 + 1024) * 2);
    EXPECT_LT(synth.BytesWritten(), 200000);
}

TEST_F(EciSynth, TheStopFlagSetFromAnotherThreadEndsTheRequest) {
    std::wstring text;
    for (int i = 0; i < 30; ++i) text += L"This English sentence goes on and on. ";
    CEciSynth synth(0, 0, false);
    synth.SetStop(); // left from an earlier request: a new one clears it
    // The first block waits until the stop is set, so a busy machine cannot
    // let the request run on before the other thread gets to it.
    std::promise<void> firstBlock, stopped;
    std::shared_future<void> stoppedSeen = stopped.get_future().share();
    uint64_t kept = 0;
    site.SetAudioSink([&, first = true](const uint8_t*, size_t bytes) mutable {
        kept += bytes;
        if (first) {
            first = false;
            firstBlock.set_value();
            stoppedSeen.wait();
        }
        return true;
    });
    std::thread speaker([&] { Speak(synth, {{text}}); });
    firstBlock.get_future().wait();
    synth.SetStop();
    stopped.set_value();
    speaker.join();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 200000u) << "thirty sentences would be several megabytes";
}

} // namespace
