#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/sapi/engine_site.h"

using namespace kel::sapi;

TEST(EngineSite, WritesFromSeveralThreadsAllArrive) {
    CEngineSite site;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&site, t] {
            int16_t block[64];
            for (int16_t& s : block) s = static_cast<int16_t>(t);
            for (int i = 0; i < 500; ++i) {
                site.Write(block, sizeof block, nullptr);
                SPEVENT e {SPEI_WORD_BOUNDARY, SPET_LPARAM_IS_UNDEFINED, 0, 0, 1, 2};
                site.AddEvents(&e, 1);
            }
        });
    for (auto& w : writers) w.join();
    auto audio = site.Audio();
    ASSERT_EQ(audio.size(), 4u * 500 * 128);
    std::vector<int> perThread(4, 0);
    for (size_t i = 0; i < audio.size(); i += 128) {
        const auto* block = reinterpret_cast<const int16_t*>(&audio[i]);
        for (int s = 1; s < 64; ++s) ASSERT_EQ(block[s], block[0]) << "a block was interleaved with another";
        ++perThread.at(static_cast<size_t>(block[0]));
    }
    EXPECT_EQ(perThread, (std::vector<int> {500, 500, 500, 500}));
    EXPECT_EQ(site.Events().size(), 2000u);
}

TEST(EngineSite, BookmarkTextIsCopiedWhenTheEventArrives) {
    CEngineSite site;
    std::wstring mark = L"42";
    SPEVENT events[2] = {{SPEI_TTS_BOOKMARK, SPET_LPARAM_IS_STRING, 0, 10, 42, reinterpret_cast<LPARAM>(mark.c_str())},
                         {SPEI_WORD_BOUNDARY, SPET_LPARAM_IS_UNDEFINED, 0, 12, 4, 7}};
    ASSERT_EQ(site.AddEvents(events, 2), S_OK);
    mark = L"xx";
    auto got = site.Events();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, SPEI_TTS_BOOKMARK);
    EXPECT_EQ(got[0].text, L"42");
    EXPECT_EQ(got[0].wParam, 42u);
    EXPECT_EQ(got[0].audioOffset, 10u);
    EXPECT_EQ(got[1].lParam, 7);
    EXPECT_EQ(got[1].wParam, 4u);
}

TEST(EngineSite, AbortAfterBytesAndOnRequest) {
    CEngineSite site;
    EXPECT_EQ(site.GetActions(), SPVES_CONTINUE);
    site.AbortAfterBytes(100);
    char bytes[60] = {};
    site.Write(bytes, sizeof bytes, nullptr);
    EXPECT_EQ(site.GetActions(), SPVES_CONTINUE);
    site.Write(bytes, sizeof bytes, nullptr);
    EXPECT_EQ(site.GetActions(), SPVES_ABORT);

    CEngineSite other;
    other.AbortAfter(std::chrono::milliseconds(0));
    EXPECT_EQ(other.GetActions(), SPVES_ABORT);
    CEngineSite third;
    third.Abort();
    EXPECT_EQ(third.GetActions(), SPVES_ABORT);

    USHORT volume = 0;
    LONG rate = 5;
    EXPECT_EQ(third.GetVolume(&volume), S_OK);
    EXPECT_EQ(volume, 100);
    EXPECT_EQ(third.GetRate(&rate), S_OK);
    EXPECT_EQ(rate, 0);
}

TEST(EngineSite, SinksTakeEachBlockAndEventAsItArrivesAndARefusalAsksForAbort) {
    CEngineSite site;
    std::vector<uint8_t> received;
    std::vector<SiteEvent> events;
    bool full = false;
    site.SetAudioSink([&](const uint8_t* data, size_t bytes) {
        if (full) return false;
        received.insert(received.end(), data, data + bytes);
        return true;
    });
    site.SetEventSink([&](const SiteEvent& e) {
        events.push_back(e);
        return true;
    });
    const uint8_t block[4] = {1, 2, 3, 4};
    ULONG written = 0;
    EXPECT_EQ(site.Write(block, sizeof block, &written), S_OK);
    EXPECT_EQ(written, 4u);
    std::wstring mark = L"7";
    SPEVENT e {SPEI_TTS_BOOKMARK, SPET_LPARAM_IS_STRING, 0, 4, 7, reinterpret_cast<LPARAM>(mark.c_str())};
    EXPECT_EQ(site.AddEvents(&e, 1), S_OK);
    EXPECT_EQ(received, (std::vector<uint8_t> {1, 2, 3, 4}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, L"7");
    EXPECT_TRUE(site.Audio().empty()) << "what a sink took is not kept as well";
    EXPECT_TRUE(site.Events().empty());
    EXPECT_EQ(site.BytesWritten(), 4u);
    EXPECT_EQ(site.GetActions(), SPVES_CONTINUE);

    // A sink that cannot take more (a full disk) stops the speech.
    full = true;
    EXPECT_EQ(site.Write(block, sizeof block, &written), E_FAIL);
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(site.SinkFailed());
    EXPECT_EQ(site.GetActions(), SPVES_ABORT);
    EXPECT_EQ(site.BytesWritten(), 4u);
}
