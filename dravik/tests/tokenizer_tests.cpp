#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dravik/shared/charmap/char_mapper_wrapper.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/stages/tokens/token_detector.h"
#include "dravik/stages/tokens/trim_white_space.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"
#include "testing/touched_pages.h"

namespace {

using Dravik::CTokenDetector;

// A detector over the fixture character map, with a sentence to fill.
class TokenizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto map = std::make_unique<Dravik::CCharMapperWrapper>(
            dir.Write("charmap.bin", dravik_test::FixtureCharMap()));
        map->InitializeDocument();
        detector = std::make_unique<CTokenDetector>(std::move(map));
        detector->settings = &settings;
    }

    // "text/tag/language@offset", with "|english#flag" when a form is kept.
    std::vector<std::string> Words() const {
        std::vector<std::string> out;
        for (const auto& w : sentence.words) {
            std::string s = kel::text::WideToUtf8(w->GetText()) + "/" + kel::text::WideToUtf8(w->GetFirstTag()) + "/" +
                            std::to_string(w->GetLanguage()) + "@" + std::to_string(w->GetSourceOffset());
            if (w->GetFlag() != 0)
                s += "|" + kel::text::WideToUtf8(w->GetEnglishText()) + "#" + std::to_string(w->GetFlag());
            EXPECT_EQ(w->GetText(), w->GetAnalysisText(0, 0)) << s;
            out.push_back(s);
        }
        return out;
    }

    TokenDetectionResult Detect(const std::wstring& text, int32_t offset = 0, int32_t fragment = 0) {
        return detector->Detect(sentence, text.c_str(), static_cast<int32_t>(text.size()), fragment, offset);
    }

    // A text detected alone: its words, how much of it the sentence took and
    // whether the sentence ended there.
    struct DetectionCase {
        const wchar_t* text;
        std::vector<std::string> words;
        int32_t consumed;
        bool ended;
    };
    void ExpectDetected(const DetectionCase& c) {
        sentence.Clear();
        detector->Begin(true);
        const TokenDetectionResult r = Detect(c.text);
        EXPECT_EQ(Words(), c.words) << kel::text::WideToUtf8(c.text);
        EXPECT_EQ(r.consumed, c.consumed) << kel::text::WideToUtf8(c.text);
        EXPECT_EQ(r.sentenceEnded, c.ended) << kel::text::WideToUtf8(c.text);
    }

    kel::testing::ScratchDir dir {"tokens"};
    Dravik::CSettings settings;
    CProcessText sentence;
    std::unique_ptr<CTokenDetector> detector;
};

TEST_F(TokenizerTest, ClassesLettersAndSentenceEnds) {
    const DetectionCase cases[] = {
        // Latin letters, punctuation and blanks; the blank after the full stop starts the next sentence.
        {L"abc. def", {"abc/@/1033@0", "./$/1033@3"}, 4, true},
        // A full stop after a number is part of it.
        {L"3.14", {"3/#/1065@0", "./$/1065@1", "14/#/1065@2"}, 4, false},
        {L"۳٫۱۴ است", {"3/+/1065@0", "./$/1065@1", "14/+/1065@2", "است/!/1065@5"}, 8, false},
        // A full stop as the first word ends the sentence.
        {L".", {"./$/1065@0"}, 1, true},
        // A sentence that ends with the chunk's last token: nothing is left.
        {L"x?", {"x/@/1033@0", "?/$/1033@1"}, 2, true},
        {L"کجا؛", {"کجا/!/1065@0", "؛/$/1065@3"}, 4, true},
        // One character after the end stays for the next sentence.
        {L"چرا؟»", {"چرا/!/1065@0", "؟/$/1065@3"}, 4, true},
        // Each mark is a token of its own; "!" ends the sentence before a
        // blank and a word, or at the end of the text.
        {L"!» x", {"!/$/1065@0", "»/$/1065@1", "x/@/1033@3"}, 4, false},
        {L"(!) x", {"(/$/1065@0", "!/$/1065@1", ")/$/1065@2", "x/@/1033@4"}, 5, false},
        {L"عالی! بعد", {"عالی/!/1065@0", "!/$/1065@4"}, 5, true},
        // After a number, a full stop before a blank and a word ends the
        // sentence; before a digit it is a decimal point.
        {L"۱۴۰۰. بعد", {"1400/+/1065@0", "./$/1065@4"}, 5, true},
        {L"۱۴۰۰. ۵", {"1400/+/1065@0", "./$/1065@4", "5/+/1065@6"}, 7, false},
        {L"عدد .۵", {"عدد/!/1065@0", "./$/1065@4", "5/+/1065@5"}, 6, false},
        // An empty line ends the sentence; the next starts at the line break.
        {L"خط\n\nدو", {"خط/!/1065@0"}, 2, true},
        {L"خط\r\n \r\nدو", {"خط/!/1065@0"}, 2, true},
        {L"خط\nدو", {"خط/!/1065@0", "دو/!/1065@3"}, 5, false},
        // The kashida disappears but counts for the positions.
        {L"کتابـها x", {"کتابها/!/1065@0", "x/@/1033@8"}, 9, false},
        // Ligatures are spelled out inside a word and at its start.
        {L"بﷲ x", {"باللّه/!/1065@0", "x/@/1033@3"}, 4, false},
        {L"ﷲ x", {"اللّه/!/1065@0", "x/@/1033@2"}, 3, false},
        {L"ﻻ", {"لا/!/1065@0"}, 1, false},
        {L"خانۀ", {"خانهٔ/!/1065@0"}, 4, false},
        // The old joiner becomes the zero width non-joiner.
        {L"می¬روم", {"می\u200cروم/!/1065@0"}, 6, false},
        // Joiners at the ends are trimmed; the word points past them.
        {L" \u200cسلام\u200c ", {"سلام/!/1065@2"}, 8, false},
        {L" \u200c ", {}, 3, false},
        // Marks of direction are dropped without moving later words.
        {L"\u200eسلام \u200fدنیا", {"سلام/!/1065@1", "دنیا/!/1065@7"}, 11, false},
        // Arabic forms reach the analysis as Persian letters.
        {L"كتاب علي", {"کتاب/!/1065@0", "علی/!/1065@5"}, 8, false},
        // Characters the map does not list, inside and above the 16-bit range.
        {L"中文 😀", {"中文/c/-1@0", "😀/c/-1@3"}, 4, false},
        {L"a😀b", {"a/@/1033@0", "😀/c/-1@1", "b/@/1033@2"}, 3, false},
    };
    for (const DetectionCase& c : cases) ExpectDetected(c);
}

// Sentence marks in a row are one token, which ends the sentence once, as
// its one mark would; a question when one of them asks.
TEST_F(TokenizerTest, SentenceMarksInARowAreOneToken) {
    const DetectionCase cases[] = {
        {L"سلام... خوبی.", {"سلام/!/1065@0", ".../$/1065@4"}, 7, true},
        {L"چرا؟؟ نه", {"چرا/!/1065@0", "؟؟/$/1065@3"}, 5, true},
        {L"سلام؟! خوبی", {"سلام/!/1065@0", "؟!/$/1065@4"}, 6, true},
        {L"سلام!؟ خوبی", {"سلام/!/1065@0", "!؟/$/1065@4"}, 6, true},
        {L"no!!! yes", {"no/@/1033@0", "!!!/$/1033@2"}, 5, true},
        {L"سلام… خوبی", {"سلام/!/1065@0", "…/$/1065@4"}, 5, true},
        {L"what?!..", {"what/@/1033@0", "?!../$/1033@4"}, 8, true},
        // "!" alone goes on before a number, as one "!" does; a question does not.
        {L"!! ۵", {"!!/$/1065@0", "5/+/1065@3"}, 4, false},
        {L"?! ۵", {"?!/$/1065@0"}, 2, true},
        // A full stop and marks after a number: the sentence goes on as after one full stop.
        {L"۱۴..», بعد", {"14/+/1065@0", "../$/1065@2", "»/$/1065@4", ",/$/1065@5", "بعد/!/1065@7"}, 10, false},
        // Other marks are no part of a run; those that pause go with it
        // into the sentence, which ends after the last of them.
        {L"x?؛", {"x/@/1033@0", "?/$/1033@1", "؛/$/1033@2"}, 3, true},
        {L"x.,", {"x/@/1033@0", "./$/1033@1", ",/$/1033@2"}, 3, true},
        {L"x., ;: y", {"x/@/1033@0", "./$/1033@1", ",/$/1033@2", ";/$/1033@4", ":/$/1033@5"}, 6, true},
        {L"x.) y", {"x/@/1033@0", "./$/1033@1"}, 2, true},
        // Blanks between marks are passed over: one run, which ends the
        // sentence once; its word starts at its first mark.
        {L"بله . . . خوب", {"بله/!/1065@0", ".../$/1065@4"}, 9, true},
        {L"چرا؟ ؟\u00A0\t؟ نه", {"چرا/!/1065@0", "؟؟؟/$/1065@3"}, 9, true},
        {L"x ! ! !", {"x/@/1033@0", "!!!/$/1033@2"}, 7, true},
        // A line end keeps them apart, and a run does not take the blanks after it.
        {L"بله.\n. خوب", {"بله/!/1065@0", "./$/1065@3"}, 4, true},
        {L"بله!  ۵", {"بله/!/1065@0", "!/$/1065@3", "5/+/1065@6"}, 7, false},
    };
    for (const DetectionCase& c : cases) ExpectDetected(c);

    // A run longer than one token holds goes on in further tokens; the
    // sentence ends once, after the last mark.
    sentence.Clear();
    detector->Begin(true);
    const std::wstring many = L"بله" + std::wstring(150, L'.') + L" بعد";
    const TokenDetectionResult r = Detect(many);
    EXPECT_TRUE(r.sentenceEnded);
    EXPECT_EQ(r.consumed, 3 + 150);
    ASSERT_EQ(sentence.words.size(), 4u);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(sentence.words[i]->GetText(), std::wstring(i < 3 ? 64 : 22, L'.'));
}

// A dot between letters with no blank after it belongs to the word: between
// Latin letters it is part of the English word; between single Persian
// letters part of the abbreviation they make, which keeps a dot after its
// last letter too; beside a longer Persian word a word of its own. It ends
// no sentence.
TEST_F(TokenizerTest, ADotBetweenLettersBelongsToTheWord) {
    const DetectionCase cases[] = {
        {L"سایت www.google.com را", {"سایت/!/1065@0", "www.google.com/@/1033@5", "را/!/1065@20"}, 22, false},
        {L"report.pdf.", {"report.pdf/@/1033@0", "./$/1033@10"}, 11, true},
        {L"ali@mail.example.org x",
         {"ali/@/1033@0", "@/$/1033@3", "mail.example.org/@/1033@4", "x/@/1033@21"},
         22,
         false},
        {L"ق.ظ است", {"ق.ظ/!/1065@0", "است/!/1065@4"}, 7, false},
        {L"۱۴۰۲ه.ش.", {"1402/+/1065@0", "ه.ش./!/1065@4"}, 8, false},
        {L"ص.ب. ۱۲", {"ص.ب./!/1065@0", "12/+/1065@5"}, 7, false},
        {L"ج.ا.ا؟ نه", {"ج.ا.ا/!/1065@0", "؟/$/1065@5"}, 6, true},
        {L"ق.ظ... بعد", {"ق.ظ/!/1065@0", ".../$/1065@3"}, 6, true},
        {L"ق.ظهر", {"ق/!/1065@0", "./$/1065@1", "ظهر/!/1065@2"}, 5, false},
        {L"کتاب.ق", {"کتاب/!/1065@0", "./$/1065@4", "ق/!/1065@5"}, 6, false},
        {L"ق.", {"ق/!/1065@0", "./$/1065@1"}, 2, true},
        {L"فایل.txt x", {"فایل/!/1065@0", "./$/1065@4", "txt/@/1033@5", "x/@/1033@9"}, 10, false},
        // With a blank after it, or a mark, it is a full stop.
        {L"end. Next", {"end/@/1033@0", "./$/1033@3"}, 4, true},
        {L"end.) x", {"end/@/1033@0", "./$/1033@3"}, 4, true},
        {L"a..b", {"a/@/1033@0", "../$/1033@1"}, 3, true},
    };
    for (const DetectionCase& c : cases) ExpectDetected(c);
}

TEST_F(TokenizerTest, WithoutACallbackNoSentenceEnds) {
    detector->Begin(false);
    const TokenDetectionResult r = Detect(L"abc. def? ghi");
    EXPECT_EQ(r.consumed, 13);
    EXPECT_FALSE(r.sentenceEnded);
    EXPECT_EQ(sentence.words.size(), 5u);
}

TEST_F(TokenizerTest, PositionsCountFromTheChunksOffset) {
    detector->Begin(true);
    Detect(L"یک دو", 100, 3);
    EXPECT_EQ(Words(), (std::vector<std::string> {"یک/!/1065@100", "دو/!/1065@103"}));
    EXPECT_EQ(sentence.words[1]->GetFragmentIndex(), 3);
}

// A sentence at the head of a long text: the detector reads it and the one
// character after it, wherever the text goes on. Copying or scanning the rest
// would touch every page of it.
TEST_F(TokenizerTest, ASentencesWorkDoesNotGrowWithTheTextAfterIt) {
    const std::wstring head = L"کتاب را خواندم. ";
    const std::wstring filler = L"و باز هم نوشتم. ";
    struct Run {
        size_t touched;
        TokenDetectionResult result;
    };
    auto detectAtHead = [&](size_t textPages) -> std::optional<Run> {
        kel::testing::TouchedPages pages(textPages);
        auto* text = static_cast<wchar_t*>(pages.Data());
        const size_t length = pages.Bytes() / sizeof(wchar_t) - 1; // the last character stays a zero
        for (size_t i = 0; i < length; ++i)
            text[i] = i < head.size() ? head[i] : filler[(i - head.size()) % filler.size()];
        sentence.Clear();
        detector->Begin(true);
        if (!pages.Clear()) return std::nullopt;
        const TokenDetectionResult result = detector->Detect(sentence, text, static_cast<int32_t>(length), 0, 0);
        const std::optional<size_t> touched = pages.Touched();
        if (!touched) return std::nullopt;
        return Run {*touched, result};
    };
    const std::optional<Run> shortText = detectAtHead(2), longText = detectAtHead(400);
    if (!shortText || !longText) GTEST_SKIP() << "this system does not count touched pages (/proc/self/clear_refs)";
    EXPECT_TRUE(longText->result.sentenceEnded);
    EXPECT_EQ(longText->result.consumed, shortText->result.consumed);
    EXPECT_EQ(longText->result.consumed, static_cast<int32_t>(head.size()) - 1);
    // The sentence lies in the first page; reading the rest would touch about 400.
    EXPECT_LE(longText->touched, 2u);
    EXPECT_LE(shortText->touched, 2u);
}

// A written word longer than the stages read whole becomes words of at most
// 48 characters that follow each other without a gap; a vowel mark stays with
// its letter, and only a run of marks makes a longer word.
TEST_F(TokenizerTest, AWordTooLongToReadWholeIsCutIntoWordsThatCoverIt) {
    using dravik_test::Repeat;
    struct Case {
        const char* what;
        std::wstring text;
        std::vector<size_t> lengths;
    } cases[] = {
        {"48 letters", Repeat(L"کتاب", 12), {48}},
        {"400 letters", Repeat(L"کتاب", 100), {48, 48, 48, 48, 48, 48, 48, 48, 16}},
        // At 48 characters the next one is a fatha, which goes with its letter.
        {"letters with marks", L"ب" + Repeat(L"کَ", 60), {49, 48, 24}},
        {"marks alone", std::wstring(200, L'\u064E'), {96, 96, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sentence.Clear();
        detector->Begin(true);
        const TokenDetectionResult r = Detect(c.text + L" است", 10);
        EXPECT_EQ(r.consumed, static_cast<int32_t>(c.text.size()) + 4);
        ASSERT_EQ(sentence.words.size(), c.lengths.size() + 1);
        int32_t at = 10;
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            const Dravik::CWordResult& w = *sentence.words[i];
            EXPECT_EQ(w.GetSourceOffset(), at) << i;
            EXPECT_EQ(w.GetText(), c.text.substr(static_cast<size_t>(at - 10), c.lengths[i])) << i;
            EXPECT_EQ(w.GetSourceEnd() - w.GetSourceOffset(), static_cast<int32_t>(c.lengths[i])) << i;
            EXPECT_EQ(w.GetFirstTag(), L"!");
            at += static_cast<int32_t>(c.lengths[i]);
        }
        EXPECT_EQ(at - 10, static_cast<int32_t>(c.text.size())) << "the words cover the written word";
        EXPECT_EQ(sentence.words.back()->GetText(), L"است");
    }

    // Its words count towards the sentence's bound like any others: a word
    // of 200,000 letters ends the sentence after 2,000 of them, read with
    // the two after them as context, and the next sentence starts two words
    // before the cut.
    sentence.Clear();
    detector->Begin(true);
    const TokenDetectionResult r = Detect(std::wstring(200000, L'ک'));
    EXPECT_TRUE(r.sentenceEnded);
    EXPECT_EQ(r.consumed, 2000 * 48);
    EXPECT_EQ(r.context, 2 * 48);
    ASSERT_EQ(sentence.words.size(), 2002u);
    EXPECT_EQ(sentence.words[2000]->GetSourceOffset(), 2000 * 48);
}

// A run of digits longer than the scale words name is read three digits a
// word, its last four as two and two, each word in its place; a shorter
// run is one number.
TEST_F(TokenizerTest, ADigitRunLongerThanANumberIsCutIntoGroupsOfThree) {
    using dravik_test::Repeat;
    struct Case {
        const char* what;
        std::wstring text;
        std::wstring tag;
        std::vector<size_t> lengths;
    } cases[] = {
        {"24 digits", Repeat(L"1234", 6), L"#", {24}},
        {"25 digits", L"0" + Repeat(L"1234", 6), L"#", {3, 3, 3, 3, 3, 3, 3, 2, 2}},
        {"26 digits", L"98" + Repeat(L"1234", 6), L"#", {3, 3, 3, 3, 3, 3, 3, 3, 2}},
        {"27 Persian digits", Repeat(L"\u06F1\u06F2\u06F3", 9), L"+", {3, 3, 3, 3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sentence.Clear();
        detector->Begin(true);
        Detect(c.text + L" \u0627\u0633\u062A", 10);
        ASSERT_EQ(sentence.words.size(), c.lengths.size() + 1);
        int32_t at = 10;
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            const Dravik::CWordResult& w = *sentence.words[i];
            EXPECT_EQ(w.GetSourceOffset(), at) << i;
            EXPECT_EQ(w.GetText().size(), c.lengths[i]) << i;
            EXPECT_EQ(w.GetFirstTag(), c.tag) << i;
            at += static_cast<int32_t>(c.lengths[i]);
        }
        EXPECT_EQ(at - 10, static_cast<int32_t>(c.text.size())) << "the words cover the run";
    }
}

TEST_F(TokenizerTest, FinalTehMarbutaAndHamzaForms) {
    struct Case {
        const wchar_t* text;
        int32_t he2noqte;
        std::string word;
    } cases[] = {
        // A final teh marbuta reads as heh: in the text, or kept as the heh form.
        {L"مدرسة", 1, "مدرسه/!/1065@0"},
        {L"مدرسة", 0, "مدرست/!/1065@0|مدرسه#1"},
        {L"مدرسۃ", 0, "مدرست/!/1065@0|مدرسه#1"},
        // A teh marbuta that is not at the end changes nothing.
        {L"ةت", 0, "تت/!/1065@0"},
        // An alef with hamza at the start is kept as the word's hamza form.
        {L"أحمد", 1, "احمد/!/1065@0|أحمد#2"},
        {L"إسلام", 1, "اسلام/!/1065@0|إسلام#2"},
        {L"سأل", 1, "سال/!/1065@0"},
        // One flag per word: the final teh marbuta wins.
        {L"أسامة", 0, "اسامت/!/1065@0|اسامه#1"},
    };
    for (const auto& c : cases) {
        sentence.Clear();
        settings.he2noqte = c.he2noqte;
        detector->Begin(true);
        Detect(c.text);
        EXPECT_EQ(Words(), std::vector<std::string> {c.word}) << kel::text::WideToUtf8(c.text) << " " << c.he2noqte;
    }
}

TEST_F(TokenizerTest, DigitsOptionDecidesTheLanguageOfNumbersAndMarks) {
    struct Case {
        int32_t digits;
        std::vector<std::string> words;
    } cases[] = {
        // 0: the language around them; a leading number takes the next word's.
        {0, {"12/#/1033@0", "apples/@/1033@3", ",/$/1033@9", "7/#/1033@11"}},
        {1, {"12/#/1065@0", "apples/@/1033@3", ",/$/1065@9", "7/#/1065@11"}},
        {2, {"12/#/1033@0", "apples/@/1033@3", ",/$/1033@9", "7/#/1033@11"}},
        {7, {"12/#/-1@0", "apples/@/1033@3", ",/$/-1@9", "7/#/-1@11"}},
    };
    for (const auto& c : cases) {
        sentence.Clear();
        settings.digits = c.digits;
        detector->Begin(true);
        Detect(L"12 apples, 7");
        detector->Finish(sentence);
        EXPECT_EQ(Words(), c.words) << c.digits;
    }
    // Persian digits are Persian whatever follows.
    sentence.Clear();
    settings.digits = 0;
    detector->Begin(true);
    Detect(L"۱۲ apples");
    detector->Finish(sentence);
    EXPECT_EQ(Words(), (std::vector<std::string> {"12/+/1065@0", "apples/@/1033@3"}));
}

TEST_F(TokenizerTest, EnglishWordsSplitAtAnApostropheJoinAgain) {
    struct Case {
        const wchar_t* text;
        std::vector<std::string> words;
    } cases[] = {
        {L"don ' t", {"don't/@/1033@0"}},
        {L"I don't know", {"I/@/1033@0", "don't/@/1033@2", "know/@/1033@8"}},
        {L"'s", {"'/$/1033@0", "s/@/1033@1"}},
        {L"کتاب 'x", {"کتاب/!/1065@0", "'/$/1065@5", "x/@/1033@6"}},
    };
    for (const auto& c : cases) {
        sentence.Clear();
        detector->Begin(true);
        Detect(c.text);
        detector->Finish(sentence);
        EXPECT_EQ(Words(), c.words) << kel::text::WideToUtf8(c.text);
    }
}

TEST(TrimWhiteSpace, CutsBlanksAndJoinersAtBothEnds) {
    struct Case {
        std::wstring in, out;
        size_t skipped;
    } cases[] = {
        {L"  \t\u200cسلام\r\n\u200c", L"سلام", 4},
        {L"می\u200cروم", L"می\u200cروم", 0},
        {L" \u200c\n", L"", 3},
        {L"", L"", 0},
    };
    for (auto c : cases) {
        std::wstring buffer = c.in;
        wchar_t* trimmed = Dravik::TrimWhiteSpace(buffer.data());
        EXPECT_EQ(std::wstring(trimmed), c.out);
        EXPECT_EQ(static_cast<size_t>(trimmed - buffer.data()), c.skipped);
    }
}

} // namespace
