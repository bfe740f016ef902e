// A run of digits of any length is read in time that grows with its length:
// a run ten times as long takes about ten times as long to analyse.
// Measured as a ratio within one run, each length the best of five runs
// taken in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "dravik/driver/one_text.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"

namespace {

class LongNumber : public ::testing::Test {
protected:
    void SetUp() override {
        // The installed data with eSpeak's output form (voice 2) and no
        // predicted prosody: the number is read as for every voice, and the
        // test stays cheap in sanitizer builds.
        const std::wstring settings = kel::text::Utf8ToWide(std::string(KELMORO_RUNTIME_DIR) + "/settings.xml");
        handle = Load(settings.c_str(), 0, 2, 0, 0);
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override {
        if (handle) Unload(handle);
    }

    // The thread's processor seconds to analyse text (the other tests that
    // run meanwhile take turns on the processors, not from this count);
    // phones gets the length of all the words' phones.
    double Seconds(const std::wstring& text, size_t& phones) {
        phones = 0;
        const double start = ThreadSeconds();
        AnalyseOneText(handle, text, [&](const TextFragment& fragment) {
            for (const WordNode* w = fragment.words; w; w = w->next)
                if (w->phones) phones += std::char_traits<char>::length(w->phones);
        });
        return ThreadSeconds() - start;
    }
    static double ThreadSeconds() {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    dravik_test::DravikFolder folder {"long-number"};
    CTextAnalyzer* handle = nullptr;
};

TEST_F(LongNumber, TenTimesTheDigitsTakeAboutTenTimesAsLong) {
    const std::wstring shorter(10000, L'7'), longer(100000, L'7');
    double shorterBest = 1e9, longerBest = 1e9;
    size_t shorterPhones = 0, longerPhones = 0;
    for (int run = 0; run < 5; ++run) {
        shorterBest = std::min(shorterBest, Seconds(shorter, shorterPhones));
        longerBest = std::min(longerBest, Seconds(longer, longerPhones));
    }
    // The whole run is read, every group of three with its words.
    EXPECT_GT(shorterPhones, 3000u * 10);
    EXPECT_GT(longerPhones, 9 * shorterPhones);
    // Linear is 10 (9 to 15 on a busy machine, whose caches the longer run
    // feels more), the square of the length 100.
    EXPECT_LE(longerBest, 30 * shorterBest)
        << "10,000 digits " << shorterBest << " s, 100,000 digits " << longerBest << " s";
}

// A run of digits followed by a mark is tried against the templates; one
// longer than any template reads is read group by group and the mark as a
// mark, not lost with the sentence's other numbers when the pattern
// matching gives up.
TEST_F(LongNumber, ALongRunBeforeAMarkIsReadWhole) {
    for (const wchar_t* mark : {L",", L".", L"%"}) {
        SCOPED_TRACE(kel::text::WideToUtf8(mark));
        struct Word {
            std::wstring text;
            int32_t offset;
            std::string phones;
        };
        std::vector<Word> words;
        AnalyseOneText(handle, std::wstring(5000, L'7') + mark + L" 12", [&](const TextFragment& fragment) {
            for (const WordNode* w = fragment.words; w; w = w->next)
                words.push_back({w->text, w->sourceOffset, w->phones ? std::string(w->phones) : std::string()});
        });
        ASSERT_GE(words.size(), 3u);
        int32_t at = 0;
        for (size_t i = 0; i + 2 < words.size(); ++i) {
            ASSERT_EQ(words[i].offset, at) << "group " << i;
            ASSERT_LE(words[i].text.size(), 3u) << "group " << i;
            ASSERT_FALSE(words[i].phones.empty()) << "group " << i << " is read";
            at += static_cast<int32_t>(words[i].text.size());
        }
        EXPECT_EQ(at, 5000) << "the groups cover the run";
        EXPECT_EQ(words[words.size() - 2].text, mark);
        EXPECT_EQ(words.back().text, L"12");
        EXPECT_FALSE(words.back().phones.empty()) << "the number after it is read too";
    }
}

} // namespace
