// A run without a blank longer than a sentence may hold is read in several
// sentences, cut at any token: every token of it is read as the same token
// is read anywhere else in the run, with its own word node in its place,
// wherever a cut falls.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "dravik/driver/one_text.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"

namespace {

using dravik_test::Repeat;

struct Node {
    std::wstring text;
    int32_t offset = 0;
    int32_t length = 0;
    std::string phones; // the phone names of its MBROLA lines, pauses left out
};

// The phone names of a word's MBROLA lines, pauses left out.
std::string SpokenPhones(const char* lines) {
    std::string names;
    for (const std::string& name : dravik_test::PhoneNames(lines))
        if (name != "_") names += name + " ";
    return names;
}

struct Heard {
    std::vector<Node> nodes;
    size_t sentences = 0;
};

// As the engine does: every sentence's nodes are taken and cleared.
int32_t TakeSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context) {
    auto* heard = static_cast<Heard*>(context);
    ++heard->sentences;
    for (TextFragment* f = first; f; f = f->next) {
        for (WordNode* w = f->words; w; w = w->next)
            heard->nodes.push_back({w->text, w->sourceOffset, w->length, SpokenPhones(w->phones)});
        if (f == last) break;
    }
    ClearWords(handle, &first);
    return 0;
}

class LongRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The installed data and the pipeline a diphone voice starts with.
        const std::wstring settings = kel::text::Utf8ToWide(std::string(KELMORO_RUNTIME_DIR) + "/settings.xml");
        handle = Load(settings.c_str(), 0, 0, DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY | DRAVIK_PIPELINE_GENITIVE,
                      0);
        ASSERT_NE(handle, nullptr);
        RegisterCallback(handle, &TakeSentence, &heard);
    }
    void TearDown() override {
        if (handle) Unload(handle);
    }

    // Every node in its place, one after the other, covering the run from
    // first on; every node of one text read alike.
    static void ExpectEveryTokenReadAlike(const std::vector<Node>& nodes, int32_t first, int32_t step,
                                          int32_t runLength) {
        std::map<std::wstring, std::string> readings;
        int32_t at = first;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Node& n = nodes[i];
            ASSERT_EQ(n.offset, at) << "node " << i << " follows the one before";
            ASSERT_GT(n.length, 0) << "node " << i;
            const auto [reading, isNew] = readings.emplace(n.text, n.phones);
            ASSERT_EQ(n.phones, reading->second)
                << "node " << i << " at " << n.offset << ", " << kel::text::WideToUtf8(n.text) << ", read alike";
            at += step > 0 ? step : n.length;
        }
        EXPECT_EQ(at, first + runLength) << "the nodes cover the run";
    }

    dravik_test::DravikFolder folder {"long-run"};
    CTextAnalyzer* handle = nullptr;
    Heard heard;
};

TEST_F(LongRun, EveryTokenIsReadAsAnywhereElseWhereverTheSentenceIsCut) {
    const struct {
        const char* what;
        std::wstring text;
        bool heard; // every node says something
    } cases[] = {
        {"words joined by dots", Repeat(L"\u06A9\u062A\u0627\u0628.", 2500) + L"\u06A9\u062A\u0627\u0628", true},
        {"ampersands", Repeat(L"&", 5000), true},
        {"numbers between commas", Repeat(L"12,", 2500) + L"12", false},
        {"a run of digits", Repeat(L"1234567890", 1000) + L"123", true},
        {"a run of Persian digits", Repeat(L"\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9\u06F0", 1000),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard = {};
        AnalyseOneText(handle, L"\u0639\u062F\u062F " + c.text + L" \u0627\u0633\u062A");
        ASSERT_GE(heard.nodes.size(), 3u);
        EXPECT_GE(heard.sentences, 3u) << "the run is cut";
        const std::vector<Node> run(heard.nodes.begin() + 1, heard.nodes.end() - 1);
        ExpectEveryTokenReadAlike(run, 4, 0, static_cast<int32_t>(c.text.size()));
        if (c.heard) {
            for (const Node& n : run) ASSERT_FALSE(n.phones.empty()) << "at " << n.offset;
        }
        EXPECT_EQ(heard.nodes.back().text, L"\u0627\u0633\u062A");
    }
}

// SAPI XML gives each "&amp;" as a fragment of its own: a cut never falls
// before a fragment's first token, which would leave it out.
TEST_F(LongRun, AFragmentAtTheCutKeepsItsToken) {
    constexpr int32_t kCount = 5000;
    FragmentState speak {DRAVIK_ACTION_SPEAK};
    std::vector<TextFragment> fragments(kCount);
    const wchar_t* ampersand = L"&";
    for (int32_t i = 0; i < kCount; ++i) {
        fragments[static_cast<size_t>(i)].text = ampersand;
        fragments[static_cast<size_t>(i)].length = 1;
        fragments[static_cast<size_t>(i)].sourceOffset = 5 * i;
        fragments[static_cast<size_t>(i)].state = &speak;
        if (i + 1 < kCount) fragments[static_cast<size_t>(i)].next = &fragments[static_cast<size_t>(i) + 1];
    }
    TextFragment* first = fragments.data();
    VeskWords(handle, &first);
    ClearWords(handle, &first);
    EXPECT_GE(heard.sentences, 2u);
    ASSERT_EQ(heard.nodes.size(), static_cast<size_t>(kCount));
    ExpectEveryTokenReadAlike(heard.nodes, 0, 5, 5 * kCount);
    EXPECT_FALSE(heard.nodes.front().phones.empty());
}

} // namespace
