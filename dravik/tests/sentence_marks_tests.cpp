// Sentence marks with the shipped data, as the engine meets them: marks in a
// row end one sentence with one pause and read as their one mark would, and
// a dot inside a written word is part of it.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"

namespace {

struct Node {
    std::wstring text;
    uint16_t language;
    int32_t offset, length;
    std::string phones;
};
using Sentence = std::vector<Node>;

// Pipeline flags: letter-to-sound with predicted prosody, and with the table's durations.
constexpr uint32_t kPredicted = DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY | DRAVIK_PIPELINE_GENITIVE;
constexpr uint32_t kTable = DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_GENITIVE;

class SentenceMarks : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        const std::wstring settings = kel::text::Utf8ToWide(
            (std::filesystem::path(KELMORO_RUNTIME_DIR) / "settings.xml").string());
        handle = Load(settings.c_str(), 0, 0, GetParam(), 0);
        ASSERT_NE(handle, nullptr);
        SetOptions(handle, DRAVIK_OPTION_PUNCTUATION_MODE, 0); // the marks are not read out
    }
    void TearDown() override { Unload(handle); }

    // The word nodes of each sentence the library calls back with.
    std::vector<Sentence> Analyse(const std::wstring& text) {
        std::vector<Sentence> sentences;
        RegisterCallback(
            handle,
            [](CTextAnalyzer* h, TextFragment* first, TextFragment*, void* context) -> int32_t {
                auto& out = *static_cast<std::vector<Sentence>*>(context);
                out.emplace_back();
                for (const WordNode* w = first->words; w; w = w->next)
                    out.back().push_back(
                        {w->text, w->languageId, w->sourceOffset, w->length, w->phones ? w->phones : ""});
                ClearWords(h, &first);
                return 0;
            },
            &sentences);
        TextFragment fragment {};
        fragment.text = text.c_str();
        fragment.length = static_cast<int32_t>(text.size());
        TextFragment* first = &fragment;
        VeskWords(handle, &first);
        ClearWords(handle, &first);
        RegisterCallback(handle, nullptr, nullptr);
        return sentences;
    }

    CTextAnalyzer* handle = nullptr;
    dravik_test::DravikFolder folder {"sentence-marks"}; // its temporary and user folders
};

// The silence a sentence's lines hold: its pause lines of 20 ms or more (the
// 10 ms that opens a sentence in some modes is no pause a listener hears).
int PauseMs(const Sentence& sentence) {
    int total = 0;
    for (const Node& node : sentence) {
        std::istringstream lines(node.phones);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string symbol;
            int ms = 0;
            if (fields >> symbol >> ms && symbol == "_" && ms >= 20) total += ms;
        }
    }
    return total;
}

std::string Describe(const std::vector<Sentence>& sentences) {
    std::string out;
    for (const Sentence& s : sentences) {
        for (const Node& n : s) out += kel::text::WideToUtf8(n.text) + "{" + n.phones + "} ";
        out += "| ";
    }
    return out;
}

std::vector<std::string> Phones(const Sentence& sentence) {
    std::vector<std::string> out;
    for (const Node& n : sentence) out.push_back(n.phones);
    return out;
}

// "Why<marks> I don't know." and "hello<marks> world.": the first sentence
// ends at the marks.
const std::wstring kWhy = L"\u0686\u0631\u0627";
const std::wstring kDontKnow = L" \u0646\u0645\u06CC\u200C\u062F\u0627\u0646\u0645.";

TEST_P(SentenceMarks, MarksInARowEndOneSentenceAsTheirOneMarkWould) {
    // Dalo's pauses after a Persian word: a sentence's end 400 ms, "!" (a
    // phrase break) 250 ms.
    const struct Row {
        const wchar_t* marks;
        const wchar_t* single; // the one mark they read as
        int pauseMs;
    } rows[] = {
        {L".", L".", 400},
        {L"...", L".", 400},
        {L"\u2026", L".", 400},
        {L"..!", L".", 400},
        {L"\u061F", L"\u061F", 400},
        {L"\u061F\u061F", L"\u061F", 400},
        {L"\u061F!", L"\u061F", 400},
        {L"!\u061F", L"\u061F", 400},
        {L"?!?", L"?", 400},
        {L"!", L"!", 250},
        {L"!!!", L"!", 250},
    };
    for (const Row& row : rows) {
        for (const std::wstring& first : {kWhy, std::wstring(L"hello")}) {
            const std::wstring text = first + row.marks + kDontKnow;
            SCOPED_TRACE(kel::text::WideToUtf8(text));
            const std::vector<Sentence> got = Analyse(text);
            const std::vector<Sentence> single = Analyse(first + row.single + kDontKnow);
            ASSERT_EQ(got.size(), 2u) << Describe(got);
            ASSERT_EQ(single.size(), 2u) << Describe(single);
            // After an English word the mark carries the pause itself, as one mark does.
            if (first == kWhy) {
                EXPECT_EQ(PauseMs(got[0]), row.pauseMs) << Describe(got);
            }
            // The same lines as with the one mark (the pitch, so whether it
            // asks, and the pause), and one node for the marks.
            EXPECT_EQ(Phones(got[0]), Phones(single[0])) << Describe(got);
            EXPECT_EQ(got[0].back().text, row.marks);
            EXPECT_EQ(got[0].back().length, static_cast<int32_t>(std::wcslen(row.marks)));
            EXPECT_EQ(Phones(got[1]), Phones(single[1])) << "the next sentence starts as after one mark";
        }
    }
}

// A dot between letters with no blank after it: no sentence ends there and
// no pause is made. Between Latin letters it is part of the English word
// the English voice reads; beside a Persian letter it is read "noqte".
TEST_P(SentenceMarks, ADotInsideAWordIsPartOfIt) {
    const struct Row {
        const wchar_t* text;
        std::vector<std::wstring> words; // the nodes' texts
        int dot;                         // the node read "noqte", or -1
    } rows[] = {
        {L"\u0633\u0627\u06CC\u062A www.google.com \u0631\u0627 \u0628\u0628\u06CC\u0646\u06CC\u062F.",
         {L"\u0633\u0627\u06CC\u062A", L"www.google.com", L"\u0631\u0627", L"\u0628\u0628\u06CC\u0646\u06CC\u062F",
          L"."},
         -1},
        {L"\u0641\u0627\u06CC\u0644 report.pdf \u0631\u0627 \u0628\u0641\u0631\u0633\u062A\u06CC\u062F.",
         {L"\u0641\u0627\u06CC\u0644", L"report.pdf", L"\u0631\u0627", L"\u0628\u0641\u0631\u0633\u062A\u06CC\u062F",
          L"."},
         -1},
        {L"ali@example.com \u0631\u0627 \u0628\u0628\u06CC\u0646\u06CC\u062F.",
         {L"ali", L"at", L"example.com", L"\u0631\u0627", L"\u0628\u0628\u06CC\u0646\u06CC\u062F", L"."},
         -1},
        {L"\u0642.\u0638 \u0631\u0641\u062A\u0645.",
         {L"\u0642", L".", L"\u0638", L"\u0631\u0641\u062A\u0645", L"."},
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kel::text::WideToUtf8(row.text));
        const std::vector<Sentence> got = Analyse(row.text);
        ASSERT_EQ(got.size(), 1u) << Describe(got);
        std::vector<std::wstring> words;
        for (const Node& n : got[0]) words.push_back(n.text);
        EXPECT_EQ(words, row.words) << Describe(got);
        EXPECT_EQ(PauseMs(got[0]), 400) << "one pause, at the sentence's end: " << Describe(got);
        if (row.dot >= 0) {
            const Node& dot = got[0][static_cast<size_t>(row.dot)];
            EXPECT_EQ(dot.language, DRAVIK_LANGUAGE_PERSIAN);
            EXPECT_EQ(dot.phones.substr(0, 2), "n ") << dot.phones;
            EXPECT_EQ(PauseMs({dot}), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SentenceMarks, ::testing::Values(kPredicted, kTable),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return info.param == kPredicted ? "PredictedProsody" : "TableDurations";
                         });

} // namespace
