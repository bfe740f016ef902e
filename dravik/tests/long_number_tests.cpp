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

// A sign before a long run, or a decimal part after it, changes nothing of
// how its digits are read: the sign is read before the groups, and the
// decimal part with the last group, as after the same digits alone.
TEST_F(LongNumber, ASignOrADecimalPartChangesNothingOfHowALongRunIsRead) {
    struct Word {
        std::wstring text;
        std::string phones;
        bool operator==(const Word&) const = default;
    };
    const auto words = [this](const std::wstring& text) {
        std::vector<Word> out;
        AnalyseOneText(handle, text, [&](const TextFragment& fragment) {
            for (const WordNode* w = fragment.words; w; w = w->next)
                out.push_back({w->text, w->phones ? std::string(w->phones) : std::string()});
        });
        return out;
    };
    const auto describe = [](const std::vector<Word>& list) {
        std::string out;
        for (const Word& w : list) out += kel::text::WideToUtf8(w.text) + "{" + w.phones + "} ";
        return out;
    };
    // 25 digits, one more than the longest number: groups of three, the last four as two and two.
    const std::wstring ascii = L"1234567890123456789012345";
    std::wstring persian;
    for (wchar_t c : ascii) persian += static_cast<wchar_t>(0x06F0 + (c - L'0'));
    const struct Row {
        const char* what;
        std::wstring digits, before, after;
        std::wstring lastAlone; // the last group with the decimal part, as read alone
    } rows[] = {
        {"a hyphen as the sign", ascii, L"-", L"", L""},
        {"the minus sign", ascii, L"\u2212", L"", L""},
        {"a decimal part of a half", ascii, L"", L".5", L"45.5"},
        {"a longer decimal part", ascii, L"", L".25", L"45.25"},
        {"a sign and a decimal part", ascii, L"-", L".5", L"45.5"},
        {"Persian digits and the Arabic decimal separator", persian, L"", L"\u066B\u06F5", L"\u06F4\u06F5\u066B\u06F5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<Word> alone = words(r.digits);
        ASSERT_GE(alone.size(), 8u) << describe(alone);
        const std::vector<Word> got = words(r.before + r.digits + r.after);
        std::vector<Word> expected;
        if (!r.before.empty()) {
            // The sign as it is read before a number no template takes.
            const std::vector<Word> sign = words(r.before + L"5%");
            ASSERT_FALSE(sign.empty()) << describe(sign);
            expected.push_back(sign.front());
            EXPECT_FALSE(sign.front().phones.empty()) << describe(sign);
        }
        expected.insert(expected.end(), alone.begin(), alone.end());
        if (!r.lastAlone.empty()) {
            const std::vector<Word> last = words(r.lastAlone);
            ASSERT_EQ(last.size(), 1u) << describe(last);
            expected.back() = last.front();
        }
        EXPECT_EQ(got, expected) << describe(got) << "\n" << describe(expected);
    }
}

} // namespace
