// The voice object as SAPI drives it: token and format, voice values reaching
// Eloquence, bookmarks, abort, a failing eciNew and Speak on a new thread.
#include <algorithm>
#include <thread>

#include "engines/omrat/tests/omrat_fixture.h"
#include "platform/win/message_box.h"

using kel::sapi::CEngineSite;
using omrat_test::OmratTest;
using omrat_test::Peak;
using omrat_test::Voice;

namespace {

using OmratObject = OmratTest;

TEST_F(OmratObject, TokenIsKeptOnceAndTheFormatIsAlways22kHzMono) {
    Voice voice;
    EXPECT_EQ(voice.object->SetObjectToken(nullptr), E_INVALIDARG);
    ISpObjectToken* none = reinterpret_cast<ISpObjectToken*>(0x1);
    EXPECT_EQ(voice.object->GetObjectToken(&none), S_FALSE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(voice.object->GetObjectToken(nullptr), E_POINTER);

    ISpObjectToken* token = nullptr;
    ASSERT_EQ(kel::sapi::OpenVoiceToken(L"Eloquence", &token), S_OK);
    EXPECT_EQ(voice.object->SetObjectToken(token), S_OK);
    EXPECT_EQ(voice.object->SetObjectToken(token), SPERR_ALREADY_INITIALIZED);
    ISpObjectToken* stored = nullptr;
    EXPECT_EQ(voice.object->GetObjectToken(&stored), S_OK);
    EXPECT_EQ(stored, token);
    stored->Release();
    token->Release();

    GUID asked = GUID_NULL, id {};
    WAVEFORMATEX other {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0}, *format = nullptr;
    ASSERT_EQ(voice.object->GetOutputFormat(&asked, &other, &id, &format), S_OK);
    EXPECT_EQ(id, SPDFID_WaveFormatEx);
    EXPECT_EQ(format->nSamplesPerSec, 22050u);
    EXPECT_EQ(format->nChannels, 1);
    EXPECT_EQ(format->wBitsPerSample, 16);
    CoTaskMemFree(format);

    // Bad pointers are answered without creating Eloquence.
    CEngineSite site;
    SPVTEXTFRAG fragment {nullptr, kel::sapi::FragmentList::DefaultState(), L"x", 1, 0};
    EXPECT_EQ(voice.Speak(nullptr, &site), S_OK);
    EXPECT_EQ(voice.Speak(&fragment, nullptr), S_OK);
    EXPECT_TRUE(Calls("eciNew").empty());
}

TEST_F(OmratObject, VoiceValuesReachEloquence) {
    const struct {
        const wchar_t* text;
        const char* host;
        LONG sapiRate, fragmentRate;
        USHORT sapiVolume;
        ULONG fragmentVolume;
        LONG middle;
        int speed, volume, pitch;
    } cases[] = {
        {L"hello", nullptr, 0, 0, 100, 100, 0, 57, 100, 65},
        {L"hello", nullptr, 10, 0, 80, 50, -10, 85, 40, 15},
        {L"hello", "nvda.exe", 10, 0, 100, 100, 10, 114, 100, 115},
        {L"hello", "ttsapp.exe", -10, -10, 100, 100, 0, 1, 100, 65},
        {L"B", nullptr, 0, 0, 100, 100, 0, 57, 100, 70},
        {L"b", nullptr, 0, 0, 100, 100, 0, 57, 100, 65},
        {L"B", "nvda.exe", 0, 0, 100, 100, 0, 57, 100, 65},
        {L"B", "jfw.exe", 0, 4, 100, 0, 0, 68, 0, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kel::text::WideToUtf8(c.text) + " " + (c.host ? c.host : "-"));
        if (c.host)
            setenv("KELMORO_HOST_MODULES", c.host, 1);
        else
            unsetenv("KELMORO_HOST_MODULES");
        ClearLog();
        Voice voice;
        voice.Start();
        CEngineSite site;
        site.SetRate(c.sapiRate);
        site.SetVolume(c.sapiVolume);
        SPVSTATE state = kel::sapi::FragmentList::DefaultState();
        state.RateAdj = c.fragmentRate;
        state.Volume = c.fragmentVolume;
        state.PitchAdj.MiddleAdj = c.middle;
        SPVTEXTFRAG fragment {nullptr, state, c.text, static_cast<ULONG>(std::wcslen(c.text)), 0};
        EXPECT_EQ(voice.Speak(&fragment, &site), S_OK);
        EXPECT_EQ(Sent(ECI_VOICE_SPEED), c.speed);
        EXPECT_EQ(Sent(ECI_VOICE_VOLUME), c.volume);
        EXPECT_EQ(Sent(ECI_VOICE_PITCH_BASELINE), c.pitch);
        EXPECT_GT(site.BytesWritten(), 0u);
    }
}

TEST_F(OmratObject, FragmentsThatAreNotSpokenStillSendTheirVoiceValues) {
    Voice voice;
    voice.Start();
    CEngineSite site;
    ASSERT_EQ(voice.SpeakXml(L"<rate speed=\"10\"><silence msec=\"200\"/></rate><spell>ab</spell>"
                             L"<pitch middle=\"4\">hi</pitch>",
                             &site),
              S_OK);
    auto speeds = Calls("eciSetVoiceParam 0 6 ");
    auto pitches = Calls("eciSetVoiceParam 0 2 ");
    ASSERT_GE(speeds.size(), 3u);
    EXPECT_EQ(speeds[speeds.size() - 3].rfind("eciSetVoiceParam 0 6 85 ", 0), 0u) << speeds[speeds.size() - 3];
    EXPECT_EQ(pitches.back().rfind("eciSetVoiceParam 0 2 85 ", 0), 0u) << pitches.back();
    auto texts = Calls("eciAddText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("eciAddText \"hi\"", 0), 0u) << texts[0];
}

TEST_F(OmratObject, TextReachesEloquenceWholeWhateverItsLength) {
    Voice voice;
    voice.Start();
    for (size_t length : {2047u, 2048u, 3000u}) {
        std::wstring text;
        while (text.size() < length) text += L"ab ";
        text.resize(length);
        text.back() = L'z';
        ClearLog();
        CEngineSite site;
        site.AbortAfterBytes(1); // only the text handed over matters here
        ASSERT_EQ(voice.SpeakText(text, &site), S_OK);
        std::string call = LastCall("eciAddText");
        size_t open = call.find('"'), close = call.find("\" pitch=");
        ASSERT_NE(close, std::string::npos) << call;
        EXPECT_EQ(call.substr(open + 1, close - open - 1), kel::text::WideToUtf8(text)) << length;
    }
    ClearLog();
    CEngineSite site;
    site.AbortAfterBytes(1);
    ASSERT_EQ(voice.SpeakText(L"caf\u00e9 \u0628", &site), S_OK);
    EXPECT_EQ(LastCall("eciAddText").rfind("eciAddText \"caf\xe9 ?\"", 0), 0u);
}

TEST_F(OmratObject, BookmarksArriveWhereTheTextBeforeThemEnds) {
    Voice voice;
    voice.Start();
    CEngineSite site;
    ASSERT_EQ(voice.SpeakXml(L"Hello there <bookmark mark=\"42\"/>world<bookmark mark=\"abc\"/>"
                             L"<bookmark mark=\"-7\"/>",
                             &site),
              S_OK);
    auto events = site.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, SPEI_TTS_BOOKMARK);
    EXPECT_EQ(events[0].wParam, 42u);
    EXPECT_EQ(events[0].text, L"42");
    EXPECT_EQ(events[1].wParam, 0u);
    EXPECT_EQ(events[1].text, L"abc") << "the name itself, not the number read from it";
    EXPECT_EQ(events[2].wParam, static_cast<WPARAM>(static_cast<intptr_t>(-7)));
    EXPECT_EQ(events[2].text, L"-7");
    EXPECT_EQ(events[0].audioOffset % 2, 0u);
    EXPECT_LT(events[0].audioOffset, events[1].audioOffset);
    // The last marks follow all the audio.
    EXPECT_EQ(events[1].audioOffset, site.BytesWritten());
    EXPECT_EQ(events[2].audioOffset, site.BytesWritten());

    // The same text alone, on a fresh voice, is exactly as long as the audio before the first mark.
    Voice alone;
    alone.Start();
    CEngineSite aloneSite;
    ASSERT_EQ(alone.SpeakText(L"Hello there ", &aloneSite), S_OK);
    EXPECT_EQ(events[0].audioOffset, aloneSite.BytesWritten());
    auto audio = site.Audio();
    EXPECT_TRUE(
        std::equal(audio.begin(), audio.begin() + static_cast<long>(events[0].audioOffset), aloneSite.Audio().begin()));
}

TEST_F(OmratObject, AbortStopsAtOnceAndLeavesNothingForTheNextSpeak) {
    std::wstring longText;
    for (int i = 0; i < 40; ++i) longText += L"This sentence is spoken again and again. <bookmark mark=\"1\"/>";
    Voice voice;
    voice.Start();
    CEngineSite aborted;
    aborted.AbortAfterBytes(20000);
    ASSERT_EQ(voice.SpeakXml(longText, &aborted), S_OK);
    // At most one of Eloquence's buffers, doubled, after the point of abort.
    EXPECT_GE(aborted.BytesWritten(), 20000u);
    EXPECT_LE(aborted.BytesWritten(), 20000u + omrat::CTTSEngObj::kOutputBufferSamples * 2 * 2 + 4096);
    for (const auto& e : aborted.Events()) EXPECT_LE(e.audioOffset, 20000u);

    CEngineSite next;
    ASSERT_EQ(voice.SpeakText(L"Hello", &next), S_OK);
    Voice fresh;
    fresh.Start();
    CEngineSite freshSite;
    ASSERT_EQ(fresh.SpeakText(L"Hello", &freshSite), S_OK);
    EXPECT_GT(Peak(next.Audio()), 1000);
    EXPECT_EQ(next.Audio(), freshSite.Audio());
}

TEST_F(OmratObject, FailingEciNewIsShownAndTheVoiceAnswersAtOnce) {
    std::vector<kel::win::ShownMessage> shown;
    auto previous = kel::win::SetMessageSink([&](const kel::win::ShownMessage& m) { shown.push_back(m); });
    setenv("KELMORO_ECI_FAIL_NEW", "1", 1);
    Voice voice;
    voice.Start();
    CEngineSite site;
    EXPECT_EQ(voice.SpeakText(L"Hello", &site), S_OK);
    EXPECT_EQ(voice.SpeakText(L"Hello", &site), S_OK);
    EXPECT_EQ(site.BytesWritten(), 0u);
    ASSERT_EQ(shown.size(), 1u) << "a new attempt comes only on another thread";
    EXPECT_EQ(shown[0].text, L"Can not create eci");
    EXPECT_EQ(shown[0].type, MB_OK);
    EXPECT_EQ(shown[0].caption, L"Error"); // the system's default caption

    // On another thread Eloquence is tried again, and speaks once it can.
    unsetenv("KELMORO_ECI_FAIL_NEW");
    std::thread([&] { EXPECT_EQ(voice.SpeakText(L"Hello", &site), S_OK); }).join();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_GT(Peak(site.Audio()), 1000);
    kel::win::SetMessageSink(previous);
}

TEST_F(OmratObject, SpeakOnANewThreadReplacesTheInstanceAndDeletesTheOld) {
    {
        Voice voice;
        voice.Start();
        CEngineSite first, second;
        ASSERT_EQ(voice.SpeakText(L"one", &first), S_OK);
        std::thread([&] { EXPECT_EQ(voice.SpeakText(L"two", &second), S_OK); }).join();
        EXPECT_GT(Peak(first.Audio()), 1000);
        EXPECT_GT(Peak(second.Audio()), 1000);
        ASSERT_EQ(Calls("eciNew").size(), 2u);
        EXPECT_EQ(Calls("eciDelete").size(), 1u) << "the first instance goes when the second comes";
    }
    EXPECT_EQ(Calls("eciDelete").size(), 2u) << "releasing the voice deletes its instance";
}

} // namespace
