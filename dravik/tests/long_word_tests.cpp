// A written word longer than the stages read whole (letters pasted without a
// blank) is read in pieces: each a word node of its own inside the written
// word, together covering it, and every letter heard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "dravik/driver/one_text.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"

namespace {

struct Node {
    int32_t offset = 0;
    int32_t length = 0;
    std::vector<std::string> phones; // the phone of each MBROLA line
};

using dravik_test::PhoneNames;

class LongWord : public ::testing::Test {
protected:
    void SetUp() override {
        // The installed data and the pipeline a diphone voice starts with:
        // letter-to-sound, predicted prosody, ezafe.
        const std::wstring settings = kel::text::Utf8ToWide(std::string(KELMORO_RUNTIME_DIR) + "/settings.xml");
        handle = Load(settings.c_str(), 0, 0, DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY | DRAVIK_PIPELINE_GENITIVE,
                      0);
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override {
        if (handle) Unload(handle);
    }

    std::vector<Node> Analyse(const std::wstring& text) {
        std::vector<Node> nodes;
        AnalyseOneText(handle, text, [&](const TextFragment& fragment) {
            for (const WordNode* w = fragment.words; w; w = w->next)
                nodes.push_back({w->sourceOffset, w->length, PhoneNames(w->phones)});
        });
        return nodes;
    }

    dravik_test::DravikFolder folder {"long-word"};
    CTextAnalyzer* handle = nullptr;
};

// The longest word is left to the optimised build.
constexpr size_t kMostLetters = dravik_test::kSlowBuild ? 4000 : 40000;

using dravik_test::Repeat;

TEST_F(LongWord, IsReadInPiecesThatCoverItAndEveryLetterIsHeard) {
    const std::wstring book = L"\u06A9\u062A\u0627\u0628"; // ketab: one b each
    for (size_t times : {size_t(100), kMostLetters / 4}) {
        SCOPED_TRACE(std::to_string(times * 4) + " letters");
        const std::vector<Node> nodes = Analyse(Repeat(book, times));
        ASSERT_GT(nodes.size(), 1u);
        int32_t at = 0;
        size_t heardBs = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Node& n = nodes[i];
            ASSERT_EQ(n.offset, at) << "piece " << i << " follows the one before";
            ASSERT_GT(n.length, 0);
            ASSERT_LE(n.length, 48);
            size_t bs = 0;
            for (const std::string& phone : n.phones) bs += phone == "b";
            ASSERT_EQ(bs, static_cast<size_t>(n.length) / 4) << "piece " << i << ": each ketab in it is read";
            heardBs += bs;
            // No ezafe between the pieces of one written word: each but the
            // last ends on its b (a pause may follow).
            size_t last = n.phones.size();
            while (last > 0 && n.phones[last - 1] == "_") --last;
            if (i + 1 < nodes.size()) {
                ASSERT_TRUE(last > 0 && n.phones[last - 1] == "b") << "piece " << i;
            }
            at += n.length;
        }
        EXPECT_EQ(at, static_cast<int32_t>(times * 4)) << "the pieces cover the written word";
        EXPECT_EQ(heardBs, times);
    }
}

// Marks the letter-to-sound model reads as nothing are said by their names.
TEST_F(LongWord, MarksWithoutALetterAreSpelled) {
    const std::vector<Node> nodes = Analyse(std::wstring(5, L'\u064E'));
    ASSERT_EQ(nodes.size(), 1u);
    size_t fs = 0; // fatha begins with f
    for (const std::string& phone : nodes[0].phones) fs += phone == "f";
    EXPECT_EQ(fs, 5u);
}

} // namespace
