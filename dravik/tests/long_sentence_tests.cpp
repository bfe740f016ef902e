// A sentence without an end (a long table row, a line of code, a run of one
// mark) costs the analysis about what the same text cut into sentences
// costs: the time grows with the text's length whatever the text is made of.
// Measured as a ratio within one run, each text the best of several
// alternating runs, in the analysing thread's processor time (what other
// programs take of the processors meanwhile is not counted). Time that
// grows faster than the text is many times more at these lengths; the bound
// leaves room for the memory effects a busy machine adds (the run of one
// mark does the same work as its cut text but touches fresh memory, and
// took 2 to 3 times as long).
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

// The slow builds take texts shorter by about as much as they are slower, so
// the test takes as long.
constexpr size_t kShorter = dravik_test::kSlowBuild ? 16 : 1;

using dravik_test::Repeat;

struct Counted {
    size_t sentences = 0;
    size_t words = 0;
};

// As the engine does: every sentence is taken and its nodes cleared.
int32_t TakeSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context) {
    auto* counted = static_cast<Counted*>(context);
    ++counted->sentences;
    for (TextFragment* f = first; f; f = f->next) {
        for (WordNode* w = f->words; w; w = w->next) ++counted->words;
        if (f == last) break;
    }
    ClearWords(handle, &first);
    return 0;
}

class LongSentence : public ::testing::Test {
protected:
    void SetUp() override {
        // The installed data, with the pipeline of the installed settings.
        const std::wstring settings = kel::text::Utf8ToWide(std::string(KELMORO_RUNTIME_DIR) + "/settings.xml");
        handle = Load(settings.c_str(), 0, 0, DRAVIK_PIPELINE_GENITIVE, 0);
        ASSERT_NE(handle, nullptr);
        RegisterCallback(handle, &TakeSentence, &counted);
    }
    void TearDown() override {
        if (handle) Unload(handle);
    }

    // The analysis runs on this thread.
    double Seconds(const std::wstring& text) {
        counted = {};
        const double start = ThreadSeconds();
        AnalyseOneText(handle, text);
        return ThreadSeconds() - start;
    }
    static double ThreadSeconds() {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    dravik_test::DravikFolder folder {"long-sentence"}; // its own temporary and user folders
    CTextAnalyzer* handle = nullptr;
    Counted counted;
};

TEST_F(LongSentence, TakesAtMostAFewTimesTheSameTextCutIntoSentences) {
    struct Case {
        const char* what;
        std::wstring unit; // the text is this again and again
        size_t times;
    } cases[] = {
        {"80,000 *", L"*", 80000 / kShorter},
        {"40,000 &", L"&", 40000 / kShorter},
        {"40,000 words", L"\u06A9\u062A\u0627\u0628 ", 40000 / kShorter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring whole = Repeat(c.unit, c.times);
        // The same units with a full stop after every twentieth.
        const std::wstring cut = Repeat(Repeat(c.unit, 20) + L". ", c.times / 20);
        double wholeBest = 1e9, cutBest = 1e9;
        for (int run = 0; run < 3; ++run) {
            wholeBest = std::min(wholeBest, Seconds(whole));
            const Counted wholeCounted = counted;
            cutBest = std::min(cutBest, Seconds(cut));
            EXPECT_GE(wholeCounted.words, c.times) << "every unit is read";
            EXPECT_GE(counted.sentences, c.times / 20);
        }
        EXPECT_LE(wholeBest, 5 * cutBest)
            << "without a sentence end " << wholeBest << " s, cut into sentences " << cutBest << " s";
    }
}

// A sentence too long for the stages is read as several, cut at a blank,
// and every word keeps its place in the text.
TEST_F(LongSentence, IsCutAtABlankWithEveryWordInItsPlace) {
    const std::wstring word = L"\u06A9\u062A\u0627\u0628";
    const std::wstring text = Repeat(word + L" ", 2500);
    std::vector<int32_t> offsets;
    size_t sentences = 0;
    struct Seen {
        std::vector<int32_t>* offsets;
        size_t* sentences;
    } seen {&offsets, &sentences};
    RegisterCallback(
        handle,
        [](CTextAnalyzer* h, TextFragment* first, TextFragment* last, void* context) -> int32_t {
            auto* s = static_cast<Seen*>(context);
            ++*s->sentences;
            for (TextFragment* f = first; f; f = f->next) {
                for (WordNode* w = f->words; w; w = w->next) s->offsets->push_back(w->sourceOffset);
                if (f == last) break;
            }
            ClearWords(h, &first);
            return 0;
        },
        &seen);
    AnalyseOneText(handle, text);
    EXPECT_GE(sentences, 3u);
    ASSERT_EQ(offsets.size(), 2500u);
    for (size_t i = 0; i < offsets.size(); ++i) ASSERT_EQ(offsets[i], static_cast<int32_t>(i * (word.size() + 1))) << i;

    // A run of one mark without a blank is cut too, and loses no mark.
    offsets.clear();
    sentences = 0;
    AnalyseOneText(handle, Repeat(L"*", 4500));
    EXPECT_GE(sentences, 2u);
    EXPECT_EQ(offsets.size(), 4500u);
}

} // namespace
