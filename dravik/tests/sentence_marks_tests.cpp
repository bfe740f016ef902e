// Sentence marks with the shipped data, as the engine meets them: marks in a
// row end one sentence with one pause and read as their one mark would,
// blanks between them or not; a dot inside a written word is part of it, an
// abbreviation of dotted letters is read by its letters, and a dot between
// digit groups ends no sentence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "dravik/shared/script/sentence_marks.h"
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
    void SetUp() override { Start(); }
    void Start() {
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

// The phones a word's lines say, pauses and the glottal onsets the prosody
// puts before vowels left out.
std::string Spoken(const std::string& lines) {
    std::string out;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string symbol;
        if (fields >> symbol && symbol != "_" && symbol != "?") out += symbol + " ";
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
        // Blanks between the marks change nothing.
        {L". . .", L".", 400},
        {L".\u00A0 .\t.", L".", 400},
        {L"\u061F \u061F \u061F", L"\u061F", 400},
        {L"? ? ?", L"?", 400},
        {L"! ! !", L"!", 250},
        {L"! \u061F", L"\u061F", 400},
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
            std::wstring marks = row.marks;
            std::erase_if(marks, [](wchar_t c) { return !Dravik::IsSentenceMark(c); });
            EXPECT_EQ(got[0].back().text, marks);
            EXPECT_EQ(got[0].back().offset, static_cast<int32_t>(first.size()));
            EXPECT_EQ(got[0].back().length, static_cast<int32_t>(std::wcslen(row.marks))) << "its event covers them";
            EXPECT_EQ(Phones(got[1]), Phones(single[1])) << "the next sentence starts as after one mark";
        }
    }
}

// Marks that pause with nothing spoken between them (blanks, or marks not
// read out), however many, make one pause, the one the strongest of them
// makes alone: a sentence that ends among them ends after the last, and the
// pauses of the others are not added. A mark read out is spoken between.
TEST_P(SentenceMarks, PausingMarksInARowMakeOnePause) {
    const auto repeated = [](const std::wstring& unit, size_t times) {
        std::wstring out;
        for (size_t i = 0; i < times; ++i) out += unit;
        return out;
    };
    const auto totalPause = [](const std::vector<Sentence>& sentences) {
        int total = 0;
        for (const Sentence& s : sentences) total += PauseMs(s);
        return total;
    };
    const struct Row {
        const char* what;
        std::wstring marks;
        std::wstring single; // the one mark whose pause they make
    } rows[] = {
        {"each kind once", L"!?.,;:", L"?"},
        {"200 mixed marks", repeated(L"!?.,;:", 33) + L"!?", L"?"},
        {"Persian marks", repeated(L"\u061F\u060C\u061B:", 50), L"\u061F"},
        {"commas, semicolons and colons", repeated(L",;:", 60), L","},
        {"blanks between", repeated(L". , ; ", 30), L"."},
        {"a sentence mark last", repeated(L",", 20) + L"!!.", L"."},
        // Quotes, brackets and dashes, which are not read out, say nothing between them.
        {"with quotes and brackets", repeated(L"!?\"(),;:\u00AB\u00BB-", 20), L"?"},
        {"quotes after the end", L"\u061F\u00BB \u00AB!", L"\u061F"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<Sentence> got = Analyse(kWhy + row.marks + kDontKnow);
        const std::vector<Sentence> single = Analyse(kWhy + row.single + kDontKnow);
        EXPECT_EQ(got.size(), single.size()) << Describe(got);
        EXPECT_GT(totalPause(single), 0) << Describe(single);
        EXPECT_EQ(totalPause(got), totalPause(single)) << Describe(got);
    }
    // "&" is read out ("and") by default: the marks on either side pause each.
    const std::vector<Sentence> apart = Analyse(kWhy + L"?&?" + kDontKnow);
    EXPECT_GT(totalPause(apart), totalPause(Analyse(kWhy + L"?" + kDontKnow))) << Describe(apart);
    // A text of marks alone still pauses, once, as a run of sentence marks
    // does (one mark alone is read by its name).
    const std::vector<Sentence> marksAlone = Analyse(repeated(L"!?.,;:", 300));
    const std::vector<Sentence> oneRun = Analyse(L"?!");
    EXPECT_EQ(marksAlone.size(), 1u);
    EXPECT_GT(totalPause(oneRun), 0) << Describe(oneRun);
    EXPECT_EQ(totalPause(marksAlone), totalPause(oneRun)) << Describe(oneRun);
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
        {L"\u06AF\u0632\u0627\u0631\u0634.\u0646\u0647\u0627\u06CC\u06CC \u0631\u0633\u06CC\u062F.",
         {L"\u06AF\u0632\u0627\u0631\u0634", L".", L"\u0646\u0647\u0627\u06CC\u06CC", L"\u0631\u0633\u06CC\u062F",
          L"."},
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

// Every node's event covers its own characters and no other node's.
void ExpectEventsApart(const Sentence& sentence) {
    for (size_t i = 1; i < sentence.size(); ++i)
        EXPECT_LE(sentence[i - 1].offset + sentence[i - 1].length, sentence[i].offset)
            << kel::text::WideToUtf8(sentence[i - 1].text) << " reaches into "
            << kel::text::WideToUtf8(sentence[i].text);
}

// Single Persian letters joined by dots are an abbreviation: one word, read
// by the names of its letters with a word's pause between them (no "noqte",
// no sentence's end), whose event covers its letters and dots.
TEST_P(SentenceMarks, DottedLettersAreOneWordReadByTheirLetters) {
    const struct Row {
        const wchar_t* text;
        const wchar_t* abbreviation; // as written
        int32_t offset;
        int pauseMs; // the sentence's: its end, and 60 ms between two letters
    } rows[] = {
        {L"\u0633\u0627\u0639\u062A \u06F1\u06F0 \u0642.\u0638 \u0631\u0633\u06CC\u062F.", L"\u0642.\u0638", 8, 460},
        {L"\u0633\u0627\u0639\u062A \u06F5 \u0628.\u0638 \u0631\u0633\u06CC\u062F.", L"\u0628.\u0638", 7, 460},
        {L"\u0633\u0627\u0644 \u06F1\u06F4\u06F0\u06F2 \u0647.\u0634 \u0628\u0648\u062F.", L"\u0647.\u0634", 9, 460},
        {L"\u06F1\u06F4\u06F0\u06F2\u0647.\u0634 \u0628\u0648\u062F.", L"\u0647.\u0634", 4, 460},
        {L"\u0635.\u0628. \u06F1\u06F2\u06F3 \u062A\u0647\u0631\u0627\u0646.", L"\u0635.\u0628.", 0, 460},
        {L"\u067E\u0631\u0686\u0645 \u062C.\u0627.\u0627 \u0627\u0633\u062A.", L"\u062C.\u0627.\u0627", 5, 520},
        {L"\u062F.\u06A9.\u062A \u0631\u0633\u06CC\u062F.", L"\u062F.\u06A9.\u062A", 0, 520},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kel::text::WideToUtf8(row.text));
        const std::vector<Sentence> got = Analyse(row.text);
        ASSERT_EQ(got.size(), 1u) << Describe(got);
        EXPECT_EQ(PauseMs(got[0]), row.pauseMs) << Describe(got);
        ExpectEventsApart(got[0]);
        const std::wstring abbreviation = row.abbreviation;
        auto node = std::find_if(got[0].begin(), got[0].end(), [&](const Node& n) { return n.text == abbreviation; });
        ASSERT_NE(node, got[0].end()) << Describe(got);
        EXPECT_EQ(node->offset, row.offset);
        EXPECT_EQ(node->length, static_cast<int32_t>(abbreviation.size()));
        std::string letters;
        for (wchar_t c : abbreviation) {
            if (c == L'.') continue;
            char lines[256] = {};
            VeskLetter(handle, static_cast<uint32_t>(c), lines, sizeof lines);
            letters += Spoken(lines);
        }
        // An ezafe may follow them ("ص.ب.ِ ۱۲۳").
        const std::string spoken = Spoken(node->phones);
        EXPECT_EQ(spoken.substr(0, letters.size()), letters);
        EXPECT_TRUE(spoken.size() == letters.size() || spoken.substr(letters.size()) == "e " ||
                    spoken.substr(letters.size()) == "y e ")
            << spoken;
    }
}

// An abbreviation is a word as written: the user's dictionary can say how
// it is read ("ق.ظ", before noon).
TEST_P(SentenceMarks, AnAbbreviationTheDictionaryKnowsIsReadAsItSays) {
    Unload(handle);
    folder.dir.Write("user/UserDictionary.dict", kel::text::WideToUtf8(L"\u0642.\u0638#qabl?azzohr#N\r\n"));
    Start();
    const std::vector<Sentence> got = Analyse(
        L"\u0633\u0627\u0639\u062A \u06F1\u06F0 \u0642.\u0638 \u0631\u0633\u06CC\u062F.");
    ASSERT_EQ(got.size(), 1u) << Describe(got);
    ASSERT_EQ(got[0][2].text, L"\u0642.\u0638") << Describe(got);
    EXPECT_EQ(Spoken(got[0][2].phones), "q a b l a z z o h r ");
}

// A bound part ("ش", "ت": -ash, -at) is spoken with the word before it, but
// a mark is no word to take one: after a mark the letter is a word of its
// own, read by its name, and the mark's event covers the mark alone.
TEST_P(SentenceMarks, AMarkTakesNoBoundPart) {
    const struct Row {
        const wchar_t* text;
        wchar_t letter;
        int32_t offset;
    } rows[] = {
        {L"\u0641\u0627\u06CC\u0644.\u0634 \u0631\u0633\u06CC\u062F.", L'\u0634', 5},
        {L"\u0627\u0648 \u06AF\u0641\u062A: \u0634 \u0631\u0627 \u0628\u0646\u0648\u06CC\u0633.", L'\u0634', 8},
        {L"\u00AB\u062A\u00BB \u0631\u0627 \u0628\u0646\u0648\u06CC\u0633.", L'\u062A', 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kel::text::WideToUtf8(row.text));
        const std::vector<Sentence> got = Analyse(row.text);
        ASSERT_EQ(got.size(), 1u) << Describe(got);
        ExpectEventsApart(got[0]);
        auto node = std::find_if(got[0].begin(), got[0].end(),
                                 [&](const Node& n) { return n.text == std::wstring(1, row.letter); });
        ASSERT_NE(node, got[0].end()) << Describe(got);
        EXPECT_EQ(node->offset, row.offset);
        EXPECT_EQ(node->length, 1);
        char lines[256] = {};
        VeskLetter(handle, static_cast<uint32_t>(row.letter), lines, sizeof lines);
        EXPECT_EQ(Spoken(node->phones), Spoken(lines));
        EXPECT_EQ(node[-1].length, 1) << "the mark's event";
    }
}

// A dot between digit groups with no blank after it ends no sentence: the
// templates read what they know (thousands, a decimal point), other groups
// are read one by one with a word's pause between them.
TEST_P(SentenceMarks, DotsBetweenDigitGroupsEndNoSentence) {
    const bool predicted = GetParam() == kPredicted;
    const std::wstring before = L"\u0646\u0634\u0627\u0646\u06CC ";
    const std::wstring after = L" \u0627\u0633\u062A.";
    const struct Row {
        const wchar_t* number;
        std::vector<std::wstring> words; // the nodes it is read as
        int pauseMs;                     // the sentence's with predicted prosody, where a word's pause is 60 ms
        int tablePauseMs;                // with the table's durations, where a pause alone is a phrase's, 250 ms
    } rows[] = {
        {L"1.2.3", {L"1", L".", L"2", L".", L"3"}, 520, 900},
        {L"192.168.0.1", {L"192", L".", L"168", L".", L"0", L".", L"1"}, 580, 1150},
        {L"\u06F1\u06F9\u06F2.\u06F1\u06F6\u06F8.\u06F0.\u06F1",
         {L"192", L".", L"168", L".", L"0", L".", L"1"},
         580,
         1150},
        {L"1.000.000", {L"1,000,000"}, 400, 400},
        {L"\u06F1.\u06F0\u06F0\u06F0.\u06F0\u06F0\u06F0", {L"1,000,000"}, 400, 400},
        {L"\u06F1\u066C\u06F0\u06F0\u06F0\u066C\u06F0\u06F0\u06F0", {L"1,000,000"}, 400, 400},
        // "se momayez chahardah sadom", with its word's pauses.
        {L"3.14", {L"3.14"}, 580, 580},
        {L"\u06F3\u066B\u06F1\u06F4", {L"3.14"}, 580, 580},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kel::text::WideToUtf8(row.number));
        const std::vector<Sentence> got = Analyse(before + row.number + after);
        ASSERT_EQ(got.size(), 1u) << Describe(got);
        std::vector<std::wstring> words;
        for (size_t i = 1; i + 2 < got[0].size(); ++i) words.push_back(got[0][i].text);
        EXPECT_EQ(words, row.words) << Describe(got);
        EXPECT_EQ(PauseMs(got[0]), predicted ? row.pauseMs : row.tablePauseMs) << Describe(got);
        ExpectEventsApart(got[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SentenceMarks, ::testing::Values(kPredicted, kTable),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return info.param == kPredicted ? "PredictedProsody" : "TableDurations";
                         });

} // namespace
