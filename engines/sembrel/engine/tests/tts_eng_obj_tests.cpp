// The voice object's audio path and the answers it gives before any start.
#include <gtest/gtest.h>

#include <vector>

#include "engines/sembrel/engine/tts_eng_obj.h"
#include "platform/sapi/com_object.h"
#include "platform/sapi/engine_site.h"

using kel::sapi::CEngineSite;
using kel::sapi::ComObject;
using sembrel::CTTSEngObj;

namespace {

struct Voice {
    Voice() { EXPECT_EQ(ComObject<CTTSEngObj>::Create(&object), S_OK); }
    ~Voice() { object->Release(); }
    ComObject<CTTSEngObj>* object = nullptr;
};

} // namespace

TEST(TtsEngObj, BeforeItsTokenTheObjectAnswersButDoesNotSpeak) {
    Voice voice;
    GUID asked = GUID_NULL, id {};
    WAVEFORMATEX other {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0}, *format = nullptr;
    ASSERT_EQ(voice.object->GetOutputFormat(&asked, &other, &id, &format), S_OK);
    EXPECT_EQ(id, SPDFID_WaveFormatEx);
    EXPECT_EQ(format->nSamplesPerSec, 22050u);
    EXPECT_EQ(format->nChannels, 1);
    EXPECT_EQ(format->wBitsPerSample, 16);
    CoTaskMemFree(format);

    ISpObjectToken* token = reinterpret_cast<ISpObjectToken*>(0x1);
    EXPECT_EQ(voice.object->GetObjectToken(&token), S_FALSE);
    EXPECT_EQ(token, nullptr);
    EXPECT_EQ(voice.object->GetObjectToken(nullptr), E_POINTER);

    CEngineSite site;
    SPVTEXTFRAG fragment {nullptr, {}, L"x", 1, 0};
    EXPECT_EQ(voice.object->Speak(0, SPDFID_WaveFormatEx, nullptr, &fragment, &site), S_FALSE);
}

TEST(TtsEngObj, AudioBlocksCarryTheirEventsAndStopOnAbort) {
    Voice voice;
    CEngineSite site;
    voice.object->SetSiteForTesting(&site);
    std::vector<EventNode> nodes(502);
    const wchar_t* marks[] = {L"42", L"7abc", L"mark"};
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].kind = i < 3 ? EventNode::kBookmark : EventNode::kWordBoundary;
        nodes[i].text = i < 3 ? marks[i] : nullptr;
        nodes[i].sourcePosition = static_cast<int32_t>(i * 10);
        nodes[i].length = 4;
        nodes[i].audioOffset = static_cast<int32_t>(i * 2);
        nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
    }
    int16_t samples[100] = {};
    EXPECT_EQ(CTTSEngObj::OnAudio(samples, 100, &nodes[0], voice.object), 0);
    EXPECT_EQ(site.BytesWritten(), 200u);
    auto events = site.Events();
    ASSERT_EQ(events.size(), 502u) << "more than 500 events go in batches, none is left out";
    EXPECT_EQ(events[0].kind, SPEI_TTS_BOOKMARK);
    EXPECT_EQ(events[0].wParam, 42u);
    EXPECT_EQ(events[0].text, L"42");
    EXPECT_EQ(events[1].wParam, 7u);
    EXPECT_EQ(events[2].wParam, 0u);
    EXPECT_EQ(events[3].kind, SPEI_WORD_BOUNDARY);
    EXPECT_EQ(events[3].wParam, 4u);
    EXPECT_EQ(events[3].lParam, 30);
    EXPECT_EQ(events[3].audioOffset, 6u);
    EXPECT_EQ(events[501].lParam, 5010);

    site.Abort();
    EXPECT_EQ(CTTSEngObj::OnAudio(samples, 100, nullptr, voice.object), 1);
    EXPECT_EQ(site.BytesWritten(), 200u) << "the block after an abort is not written";
    EXPECT_EQ(CTTSEngObj::OnAudio(samples, 100, nullptr, nullptr), 1);
}
