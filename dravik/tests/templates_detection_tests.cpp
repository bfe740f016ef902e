// Template detection over tokenised sentences: which runs of digits and marks
// become one word, what they are tagged and how they and the words left
// around them are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/shared/error/error.h"
#include "dravik/tests/template_test_sentence.h"
#include "platform/text/utf.h"

namespace {

using template_test::Stage;

struct Word {
    std::wstring text;
    std::wstring tag;
    std::string phones;
    std::string markedTag = "";
};

void ExpectWords(const CProcessText& s, const std::vector<Word>& expected, const std::wstring& input) {
    ASSERT_EQ(s.words.size(), expected.size()) << "input: " << kel::text::WideToUtf8(input);
    for (size_t i = 0; i < expected.size(); ++i) {
        const Dravik::CWordResult& w = *s.words[i];
        SCOPED_TRACE("input: " + kel::text::WideToUtf8(input) + ", word " + std::to_string(i));
        EXPECT_EQ(w.GetText(), expected[i].text);
        EXPECT_EQ(w.GetAnalysisText(0, 0), expected[i].text);
        EXPECT_EQ(w.GetTag(0, 0), expected[i].tag);
        EXPECT_EQ(w.GetPhones(0, 0), expected[i].phones);
        EXPECT_EQ(w.GetMarkedTag(0, 0), expected[i].markedTag);
    }
}

TEST(TemplatesDetection, DateTimePercentAndDecimalInOneSentence) {
    Stage stage;
    const std::wstring input = L"\u06F1\u06F4\u06F0\u06F2/\u06F0\u06F5/\u06F1\u06F2 \u0633\u0627\u0639\u062A "
                               L"\u06F1\u06F0:\u06F3\u06F0\u060C \u06F2\u06F5\u066A \u0648 \u06F3\u066B\u06F5";
    ExpectWords(stage.Run(input),
                {
                    {L"1402/05/12", L"Date", "dava:zdahe_panj:e_heza:roc:aha:rsadodo", "Mc"},
                    {L"\u0633\u0627\u0639\u062A", L"!", ""},
                    {L"10:30", L"Time", "daho_si_daqiqe", "Mc"},
                    {L"\u060C", L"$", "virgul"},
                    {L"25\u066A", L"Percent", "bistopanj:_darsad", "Mc"},
                    {L"\u0648", L"!", ""},
                    {L"3.5", L"Float", "se_momayez_nim", "Mc"},
                },
                input);
}

TEST(TemplatesDetection, RunsAndTheMarksAroundThem) {
    Stage stage;
    struct Case {
        std::wstring input;
        std::vector<Word> words;
    };
    const std::vector<Case> cases = {
        // Brackets, a full stop and a colon after a template stay words of their own.
        {L"(\u06F2\u06F5\u066A)",
         {{L"(", L"$", "pa:ra:ntez_ba:z"},
          {L"25\u066A", L"Percent", "bistopanj:_darsad", "Mc"},
          {L")", L"$", "pa:ra:ntez_baste"}}},
        {L"\u0633\u0627\u0639\u062A \u06F1\u06F0:\u06F3\u06F0.",
         {{L"\u0633\u0627\u0639\u062A", L"!", ""}, {L"10:30", L"Time", "daho_si_daqiqe", "Mc"}, {L".", L"$", "noqte"}}},
        {L"2:30:", {{L"2:30", L"Time", "dovo_si_daqiqe", "Mc"}, {L":", L"$", "do_noqte"}}},
        {L"(50%).",
         {{L"(", L"$", "pa:ra:ntez_ba:z"},
          {L"50%", L"Percent", "panj:a:h_darsad", "Mc"},
          {L")", L"$", "pa:ra:ntez_baste"},
          {L".", L"$", "noqte"}}},
        // The Arabic decimal and thousands separators.
        {L"\u06F3\u066B\u06F1\u06F4", {{L"3.14", L"Float", "se_momayez_c:aha:rdah_sadom", "Mc"}}},
        {L"3.14", {{L"3.14", L"Float", "se_momayez_c:aha:rdah_sadom", "Mc"}}},
        {L"\u06F1\u06F2\u066C\u06F3\u06F4\u06F5", {{L"12,345", L"Float", "dava:zdahheza:rosisadoc:ehelopanj:", "Mc"}}},
        {L"12,345", {{L"12,345", L"Float", "dava:zdahheza:rosisadoc:ehelopanj:", "Mc"}}},
        {L"96/2/15", {{L"96/2/15", L"Date", "pa:nzdahe_doye_navados:es:", "Mc"}}},
        {L"12-05-96", {{L"12-05-96", L"Date", "dava:zdahe_panj:e_navados:es:", "Mc"}}},
        {L"1/3", {{L"1/3", L"Rational", "yec_sevom", "Mc"}}},
        {L"$100", {{L"$100", L"Money", "sad_dola:r", "Mc"}}},
        {L"12-345-678",
         {{L"12-345-678", L"MixNumber", "dava:zdah_xate_tire_sisadoc:ehelopanj:_xate_tire_s:es:sadohafta:dohas:t",
           "Mc"}}},
        // A run no template matches stays as it was, each word read alone;
        // a dot between its numbers is no full stop.
        {L"1.2.3",
         {{L"1", L"#", "yec"},
          {L".", L"Normalize", "noqte", "Cc"},
          {L"2", L"#", "do"},
          {L".", L"Normalize", "noqte", "Cc"},
          {L"3", L"#", "se"}}},
        {L"12.", {{L"12", L"#", "dava:zdah"}, {L".", L"$", "noqte"}}},
        // A blank between a number and a mark: not one run.
        {L"12 %", {{L"12", L"#", "dava:zdah"}, {L"%", L"$", "darsad"}}},
        {L"10:30\u060C 25%",
         {{L"10:30", L"Time", "daho_si_daqiqe", "Mc"},
          {L"\u060C", L"$", "virgul"},
          {L"25%", L"Percent", "bistopanj:_darsad", "Mc"}}},
        // Leading zeros of a number standing alone are read.
        {L"\u06F0\u06F0\u06F7", {{L"007", L"+", "sefr_sefr_haft"}}},
    };
    for (const Case& c : cases) ExpectWords(stage.Run(c.input), c.words, c.input);
}

TEST(TemplatesDetection, Abbreviations) {
    Stage stage;
    struct Case {
        wchar_t letter;
        std::string phones;
    };
    for (const Case& c : {Case {L'\u0635', "sallalla:ho?alayhe_va_?a:le"}, Case {L'\u0633', "sala:molla:h_?alayha:"},
                          Case {L'\u0639', "?alayhessala:m"}}) {
        const std::wstring input = L"\u0639\u0644\u06CC (" + std::wstring(1, c.letter) + L")";
        ExpectWords(stage.Run(input),
                    {{L"\u0639\u0644\u06CC", L"!", ""},
                     {L"(", L"$", "pa:ra:ntez_ba:z"},
                     {std::wstring(1, c.letter), L"Normalize", c.phones, "Nc-s"},
                     {L")", L"$", "pa:ra:ntez_baste"}},
                    input);
    }
    // Another letter in brackets is left alone.
    ExpectWords(stage.Run(L"(\u0628)"),
                {{L"(", L"$", "pa:ra:ntez_ba:z"}, {L"\u0628", L"!", ""}, {L")", L"$", "pa:ra:ntez_baste"}}, L"(b)");
}

TEST(TemplatesDetection, SwitchedOffTemplatesStillReadNumbersAndMarks) {
    Stage stage;
    stage.settings.templateActive = 0;
    ExpectWords(stage.Run(L"2:30"), {{L"2", L"#", "do"}, {L":", L"$", "do_noqte"}, {L"30", L"#", "si"}}, L"2:30");
}

TEST(TemplatesDetection, TheNumberTemplateFollowsTheSwitch) {
    Stage stage;
    ExpectWords(stage.Run(L"12.5"), {{L"12.5", L"Float", "dava:zdah_momayez_nim", "Mc"}}, L"12.5 float");

    // Whole numbers with thousands commas: a decimal is two numbers and a mark.
    stage.settings.templateActive = 1;
    ExpectWords(stage.Run(L"12.5"),
                {{L"12", L"#", "dava:zdah"}, {L".", L"Normalize", "noqte", "Cc"}, {L"5", L"#", "panj:"}},
                L"12.5 number");
    ExpectWords(stage.Run(L"-1,000"), {{L"-1,000", L"Number", "manfiye_heza:r", "Mc"}}, L"-1,000 number");

    stage.settings.templateActive = 2;
    ExpectWords(stage.Run(L"12.5"), {{L"12.5", L"Float", "dava:zdah_momayez_nim", "Mc"}}, L"12.5 float again");
}

// A dot between digit groups with no blank after it ends no sentence. Groups
// of three after two dots or more are thousands; groups no template takes
// are numbers read one by one, the dot a word's pause between them, or its
// word when marks are read out.
TEST(TemplatesDetection, DotsBetweenDigitGroups) {
    Stage stage;
    for (int32_t mode : {0, 1, 2}) {
        stage.settings.punctuationMode = mode;
        stage.detection->SwitchPunctuation(stage.settings);
        const Word dot {L".", L"Normalize", mode == 1 ? "noqte" : "_", "Cc"};
        ExpectWords(stage.Run(L"\u06F1\u06F9\u06F2.\u06F1\u06F6\u06F8.\u06F0.\u06F1"),
                    {{L"192", L"+", "sadonavadodo"},
                     dot,
                     {L"168", L"+", "sados:astohas:t"},
                     dot,
                     {L"0", L"+", "sefr"},
                     dot,
                     {L"1", L"+", "yec"}},
                    L"192.168.0.1 mode " + std::to_wstring(mode));
    }
    stage.settings.punctuationMode = 0;
    stage.detection->SwitchPunctuation(stage.settings);
    ExpectWords(stage.Run(L"1.000.000"), {{L"1,000,000", L"Float", "yecmilyun", "Mc"}}, L"1.000.000");
    ExpectWords(stage.Run(L"\u06F2.\u06F5\u06F0\u06F0.\u06F0\u06F0\u06F0"),
                {{L"2,500,000", L"Float", "domilyunopa:nsadheza:r", "Mc"}}, L"2.500.000");
    // One dot is a decimal point, and groups of other lengths are no thousands.
    ExpectWords(stage.Run(L"1.500"), {{L"1.500", L"Float", "yec_momayez_pa:nsad_heza:rom", "Mc"}}, L"1.500");
    ExpectWords(stage.Run(L"1.00.000"),
                {{L"1", L"#", "yec"},
                 {L".", L"Normalize", "_", "Cc"},
                 {L"00", L"#", "sefr_sefr"},
                 {L".", L"Normalize", "_", "Cc"},
                 {L"000", L"#", "sefr_sefr_sefr"}},
                L"1.00.000");
    // Before a blank it is a full stop.
    ExpectWords(stage.Run(L"12. 5"), {{L"12", L"#", "dava:zdah"}, {L".", L"$", "_"}, {L"5", L"#", "panj:"}}, L"12. 5");
    // Without templates every group is read alone.
    stage.settings.templateActive = 0;
    ExpectWords(stage.Run(L"1.000"),
                {{L"1", L"#", "yec"}, {L".", L"Normalize", "_", "Cc"}, {L"000", L"#", "sefr_sefr_sefr"}},
                L"1.000 without templates");
}

TEST(TemplatesDetection, WordsInOtherLanguagesAreNotTemplated) {
    Stage stage;
    const CProcessText s = stage.Run(L"2:30", false, 1033);
    ASSERT_EQ(s.words.size(), 3u);
    EXPECT_EQ(s.words[0]->GetFirstPhones(), "");
    EXPECT_EQ(s.words[1]->GetEnglishText(), L"colon");
    EXPECT_EQ(s.words[1]->GetLanguage(), 1033);
}

TEST(TemplatesDetection, PunctuationByMode) {
    Stage stage;
    const std::wstring input = L"\u0627: (\u0628) / \u062C\u061F";
    struct Mode {
        int32_t mode;
        uint32_t mask1, mask2, mask3;
        std::vector<std::string> marks; // ":", "(", ")", "/", "؟"
    };
    const std::vector<Mode> modes = {
        // A colon not read out is a pause, as a comma is.
        {0, 0, 0, 0, {"_", "", "", "?esla:s:", "_"}},
        {1, 0, 0, 0, {"do_noqte", "pa:ra:ntez_ba:z", "pa:ra:ntez_baste", "?esla:s:", "?ala:mate_so?a:l"}},
        {2, 0, 0, 0, {"_", "", "", "", "_"}},
        {3, 0x20, 0x2, 0, {"do_noqte", "", "pa:ra:ntez_baste", "", "_"}},
        {3, 0, 0, 0, {"_", "", "", "", "_"}},
        // An unknown mode keeps what the previous one set.
        {7, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, {"_", "", "", "", "_"}},
    };
    for (const Mode& m : modes) {
        stage.settings.punctuationMode = m.mode;
        stage.settings.punctuationMask1 = m.mask1;
        stage.settings.punctuationMask2 = m.mask2;
        stage.settings.punctuationMask3 = m.mask3;
        stage.detection->SwitchPunctuation(stage.settings);
        const CProcessText s = stage.Run(input);
        ASSERT_EQ(s.words.size(), 8u);
        const size_t markWords[] = {1, 2, 4, 5, 7};
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(s.words[markWords[k]]->GetFirstPhones(), m.marks[k]) << "mode " << m.mode << ", mark " << k;
    }
}

TEST(TemplatesDetection, SwitchedOffMarks) {
    Stage stage;
    stage.settings.punctuationMode = 2;
    stage.detection->SwitchPunctuation(stage.settings);

    // A question mark alone as the whole input is still read.
    ExpectWords(stage.Run(L"\u061F", true), {{L"\u061F", L"$", "?ala:mate_so?a:l"}}, L"single");
    ExpectWords(stage.Run(L"\u061F", false), {{L"\u061F", L"$", "_"}}, L"not single");
    // A mark the table does not list reads nothing.
    ExpectWords(stage.Run(L"\u0627 \u00A7"), {{L"\u0627", L"!", ""}, {L"\u00A7", L"$", ""}}, L"unlisted");

    // A mark of an English sentence: read in English while on; once off it
    // becomes Persian and silent.
    stage.settings.punctuationMode = 1;
    stage.detection->SwitchPunctuation(stage.settings);
    CProcessText on = stage.Run(L"a/b", false, 1033);
    EXPECT_EQ(on.words[1]->GetEnglishText(), L"slash");
    EXPECT_EQ(on.words[1]->GetLanguage(), 1033);

    stage.settings.punctuationMode = 2;
    stage.detection->SwitchPunctuation(stage.settings);
    CProcessText off = stage.Run(L"a/b", false, 1033);
    EXPECT_EQ(off.words[1]->GetEnglishText(), L"");
    EXPECT_EQ(off.words[1]->GetLanguage(), 1065);
    EXPECT_EQ(off.words[1]->GetFirstPhones(), "");
}

// Sentence marks in a row are one word: not read out, they pause once; read
// out, each is read, words apart.
TEST(TemplatesDetection, AMarkRunIsReadMarkByMark) {
    Stage stage;
    const std::wstring input = L"\u0627\u061F! \u0628...";
    struct Mode {
        int32_t mode;
        std::string question, dots;
    } modes[] = {
        {0, "_", "_"},
        {1, "?ala:mate_so?a:l_?ala:mate_ta?aj:j:ob", "noqte_noqte_noqte"},
        {2, "_", "_"},
    };
    for (const Mode& m : modes) {
        stage.settings.punctuationMode = m.mode;
        stage.detection->SwitchPunctuation(stage.settings);
        ExpectWords(
            stage.Run(input),
            {{L"\u0627", L"!", ""}, {L"\u061F!", L"$", m.question}, {L"\u0628", L"!", ""}, {L"...", L"$", m.dots}},
            input + L" mode " + std::to_wstring(m.mode));
    }
    // An English sentence's marks read out are English words.
    stage.settings.punctuationMode = 1;
    stage.detection->SwitchPunctuation(stage.settings);
    CProcessText english = stage.Run(L"a\u061F!", false, 1033);
    EXPECT_EQ(english.words[1]->GetEnglishText(), L"question mark exclamation mark");
    // A template before a run keeps it after it, as before one mark.
    stage.settings.punctuationMode = 0;
    stage.detection->SwitchPunctuation(stage.settings);
    ExpectWords(stage.Run(L"10:30..."), {{L"10:30", L"Time", "daho_si_daqiqe", "Mc"}, {L"...", L"$", "_"}},
                L"10:30...");
}

// A dot between letters with no blank on either side is part of the word it
// stands in: read "noqte" in every mode, and no sentence mark.
TEST(TemplatesDetection, ADotInsideAWordIsReadNoqte) {
    Stage stage;
    for (int32_t mode : {0, 1, 2}) {
        stage.settings.punctuationMode = mode;
        stage.detection->SwitchPunctuation(stage.settings);
        const std::wstring input =
            L"\u06AF\u0632\u0627\u0631\u0634.\u0646\u0647\u0627\u06CC\u06CC \u0641\u0627\u06CC\u0644.txt.";
        ExpectWords(stage.Run(input),
                    {{L"\u06AF\u0632\u0627\u0631\u0634", L"!", ""},
                     {L".", L"Normalize", "noqte", "Cc"},
                     {L"\u0646\u0647\u0627\u06CC\u06CC", L"!", ""},
                     {L"\u0641\u0627\u06CC\u0644", L"!", ""},
                     {L".", L"Normalize", "noqte", "Cc"},
                     {L"txt", L"@", ""},
                     {L".", L"$", mode == 1 ? "noqte" : "_"}},
                    input + L" mode " + std::to_wstring(mode));
    }
    // Beside a blank, a digit or another mark it is a full stop.
    stage.settings.punctuationMode = 0;
    stage.detection->SwitchPunctuation(stage.settings);
    ExpectWords(stage.Run(L"\u0642. \u0638"), {{L"\u0642", L"!", ""}, {L".", L"$", "_"}, {L"\u0638", L"!", ""}},
                L"blank after");
    ExpectWords(stage.Run(L"\u0642 .\u0638"), {{L"\u0642", L"!", ""}, {L".", L"$", "_"}, {L"\u0638", L"!", ""}},
                L"blank before");
}

TEST(TemplatesDetection, NeedsItsSettings) {
    Stage stage;
    stage.detection->settings = nullptr;
    CProcessText s;
    template_test::Tokenise(s, L"12");
    EXPECT_THROW(stage.detection->Detect(s, false), Dravik::CError);
}

} // namespace
