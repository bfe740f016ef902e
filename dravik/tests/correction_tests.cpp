#include <gtest/gtest.h>

#include "dravik/dravik.h"
#include "dravik/driver/one_text.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/lexicon_entry.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/stages/correction/correction_stage.h"
#include "dravik/stages/morphology/morphology_stage.h"
#include "dravik/tests/dravik_fixture.h"
#include "dravik/tests/segmented_words.h"
#include "platform/text/utf.h"
#include "tools/lexicon-compiler/lexicon_writer.h"
#include "tools/lexicon-compiler/matrix_writer.h"

namespace {

using namespace segmented_test;
using Dravik::CCorrectionStage;
using Dravik::CPOSDisambiguator;

constexpr wchar_t kZwnj[] = L"\u200C";

// The letters as the letters document names them.
class TwoLetters : public ILetterStage {
public:
    std::optional<std::string> Lines(uint32_t) const override { return std::nullopt; }
    std::optional<std::string> Phones(uint32_t letter) const override {
        if (letter == 0x0628) return std::string("be");
        if (letter == 0x0634) return std::string("s:in");
        return std::nullopt;
    }
};

class CorrectionTest : public ::testing::Test {
protected:
    CorrectionTest() { stage = CCorrectionStage::Make(&letters, nullptr, &settings); }
    void Rebuild() { stage = CCorrectionStage::Make(&letters, nullptr, &settings); }

    Dravik::CSettings settings;
    TwoLetters letters;
    std::unique_ptr<CCorrectionStage> stage;
};

// "text|offset|marked|phones|code" of each word's first reading.
std::vector<std::string> Words(Sentence& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto& w = s[i];
        out.push_back(kel::text::WideToUtf8(w.GetAnalysisText(0, 0)) + "|" + std::to_string(w.GetSourceOffset()) + "|" +
                      w.GetFirstMarkedTag() + "|" + w.GetFirstPhones() + "|" + std::to_string(w.GetCode(0, 0)));
    }
    return out;
}

TEST_F(CorrectionTest, MergeFoldsFreeMorphemesAndDropsTheJoiner) {
    Sentence s(MakeWord(L"کتاب\u200Cها", {{{L"کتاب", 5, "Nc-s", "keta:b", -2.0f, L"N", L"ketab"},
                                           {kZwnj, 96, "", "", 0.0f, L"Z"},
                                           {L"ها", 8, "N**p", "ha:", -1.0f, L"PL", L"ha"}}}));
    stage->MergeMorphemes(s.text);
    ASSERT_EQ(s[0].GetAnalysisCount(0), 1u);
    EXPECT_EQ(s[0].GetAnalysisText(0, 0), L"کتاب+ها");
    EXPECT_EQ(s[0].GetFirstTag(), L"N+PL");
    EXPECT_EQ(s[0].GetFirstSecondText(), L"ketabha");
    EXPECT_EQ(s[0].GetFirstPhones(), "keta:bha:");
    EXPECT_EQ(s[0].GetFirstMarkedTag(), "Nc-p"); // the stem fills the plural's open slots
    EXPECT_EQ(s[0].GetCode(0, 0), 0);
    EXPECT_EQ(s.size(), 1u);
}

TEST_F(CorrectionTest, MergeSplitsBoundMorphemesIntoWordsOfTheirOwn) {
    // کتاب‌هایم: stem, joiner, plural, and the possessive clitic after the plural's alef.
    Sentence s(
        MakeWord(
            L"کتاب\u200Cهایم",
            {{{L"کتاب", 5, "Nc-s", "keta:b"}, {kZwnj, 96, ""}, {L"ها", 8, "N**p", "ha:"}, {L"یم", 19, "!Pp1*", "yam"}},
             {{L"کتاب\u200Cهایم", 5, "Nc-s", "other"}}},
            1065, 10),
        MakeWord(L"خانه\u200Cاش",
                 {{{L"خانه", 5, "Nc-s", "xa:ne"}, {L"اش", 16, "!Pp3s", "as:"}, {L"ست", 60, "!Vc", "ast"}}}, 1065, 30));
    stage->MergeMorphemes(s.text);
    EXPECT_EQ(Words(s), (std::vector<std::string> {
                            "کتاب+ها|10|Nc-p|keta:bha:|0",
                            "یم|14|!Pp1-|yam|19",   // placed past the stem; the driver joins it back
                            "خانه|30|Nc-s|xa:ne|0", // nothing merged: the stem as it was, code 0
                            "اش|34|!Pp3s|as:|16",
                            "ست|36|!Vc|ast|60", // not the sentence's first split: its vowel stays
                        }));
    // Split words keep the word's text and language; groups other than the first stay.
    EXPECT_EQ(s[1].GetText(), L"کتاب\u200Cهایم");
    EXPECT_EQ(s[1].GetLanguage(), 1065);
    EXPECT_EQ(s[0].GetGroupCount(), 2u);
}

TEST_F(CorrectionTest, OnlyTheSentencesFirstCliticLosesItsVowelAfterAVowel) {
    auto homeIs = [](int32_t offset) {
        return MakeWord(L"خانه\u200Cام", {{{L"خانه", 5, "Nc-s", "xa:ne"}, {L"ام", 13, "!Vc1s", "am"}}}, 1065, offset);
    };
    Sentence s(homeIs(0), homeIs(10), MakeWord(L"پا", {{{L"پا", 5, "Nc-s", "p"}, {L"م", 14, "!Pp1s", "am"}}}));
    stage->MergeMorphemes(s.text);
    EXPECT_EQ(Words(s), (std::vector<std::string> {"خانه|0|Nc-s|xa:ne|0", "ام|4|!Vc1s|m|13", "خانه|10|Nc-s|xa:ne|0",
                                                   "ام|14|!Vc1s|am|13", "پا|0|Nc-s|p|0", "م|2|!Pp1s|am|14"}));
}

TEST_F(CorrectionTest, MergeLeavesSingleAndBoundReadingsAlone) {
    Sentence s(MakeWord(L"x", {{{L"x", -1, "", "ab"}}}),                         // phones, no tag: a noun
               MakeWord(L"y", {{{L"y", -1, "", ""}}}),                           // no phones: stays untagged
               MakeWord(L"z", {{{L"z", 3, "", "ab"}}}),                          // a lexicon code: stays untagged
               MakeWord(L"w", {{{L"w", 3, "!Pp", "a"}, {L"v", 3, "Nc", "b"}}})); // bound first: untouched
    stage->MergeMorphemes(s.text);
    EXPECT_EQ(s[0].GetFirstMarkedTag(), "Nc");
    EXPECT_EQ(s[1].GetFirstMarkedTag(), "");
    EXPECT_EQ(s[2].GetFirstMarkedTag(), "");
    EXPECT_EQ(s[3].GetAnalysisCount(0), 2u);
}

TEST(CorrectionWildcards, ResolveFillsOpenSlotsFromTheRunningTag) {
    struct Case {
        const char* tag;
        const char* reference;
        const char* resolved;
    };
    const Case cases[] = {
        {"N**p", "Nc-s", "Nc-p"},          // same category: the reference's own slots
        {"N****", "Nc", "Nc---"},          // past the reference's end: "-"
        {"P*****", "Nc-sgy", "P---s-"},    // pronoun after a noun: slot 4 from the noun's 3
        {"A******", "Nc-s-gz", "A-----g"}, // adjective after a noun: 6 from 5
        {"M*****", "Nc-sgq", "M---g-"},    // numeral after a noun: 4 from 4, 6 from 5 (past the tag's end)
        {"M******", "Nc-sgq", "M---g-q"},
        {"N*****", "Af-pgqr", "N---gr"}, // noun after an adjective: 4 from 4, 5 from 6
        {"P*****", "Afpqrg", "P----g"},  // pronoun after an adjective: 5 from 5
        {"N*****", "Mc-sgqr", "N---gr"}, // noun after a numeral
        {"Nc-s", "Pp3s", "Pp3s"},        // noun after a pronoun: the pronoun's tag
        {"Nc-sg", "Pp3", "Pp3--g"},      // ... keeping the noun's ezafe
        {"Nc-sg", "Pp3s-xyz", "Pp3s-gyz"},
        {"V*i", "Nc", "V*i"}, // no rule for the pair
        {"", "Nc", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCorrectionStage::ResolveWildcards(c.tag, c.reference), c.resolved)
            << c.tag << " after " << c.reference;
}

TEST(CorrectionWildcards, StripLeadingVowelTakesTheWholeFirstPhone) {
    EXPECT_EQ(Dravik::StripLeadingVowel("am"), "m");
    EXPECT_EQ(Dravik::StripLeadingVowel("a:n"), "n");
    EXPECT_EQ(Dravik::StripLeadingVowel("a"), "");
    EXPECT_EQ(Dravik::StripLeadingVowel(""), "");
}

TEST_F(CorrectionTest, UnanalysedWordsGetPhonesFromTheirLetters) {
    Sentence s(Single(L"ب", "", L"!"), Single(L"ژ", "", L"!"), Single(L"سیب", "", L"!"), Single(L"", "", L"!"),
               Single(L"آب", "Nc-s", L"L", "?a:b"));
    stage->CorrectResults(s.text);
    EXPECT_EQ(s[0].GetFirstPhones(), "be"); // the letter's name from the letters document
    EXPECT_EQ(s[1].GetFirstPhones(), "_");  // a letter the document does not name
    EXPECT_EQ(s[2].GetFirstPhones(), "sib");
    EXPECT_EQ(s[3].GetFirstPhones(), "");
    EXPECT_EQ(s[4].GetFirstPhones(), "?a:b");
    EXPECT_EQ(s[2].GetFirstMarkedTag(), "N"); // the tagger's guess for an unknown word
}

class SometimesFails : public Dravik::ILetterToSound {
public:
    std::string Predict(const std::wstring& word) override {
        if (word == L"سیب") throw Dravik::CError("Error(CProbabilityLTS::Predict): no unit for a letter.");
        return "model";
    }
};

TEST_F(CorrectionTest, TheLetterToSoundModelSpeaksWhenLoadedAndTheRulesStandIn) {
    Sentence s(Single(L"کتاب", "", L"!"), Single(L"سیب", "", L"!"), Single(L"شیر", "", L"!"));
    settings.pipelineFlags = DRAVIK_PIPELINE_LTS;
    stage->CorrectResults(s.text); // no model loaded: the rules
    EXPECT_EQ(s[0].GetFirstPhones(), "cata:b");

    stage->Pronunciation().SetModel(std::make_unique<SometimesFails>());
    stage->CorrectResults(s.text);
    // A word the model cannot read is spelled by the rules; the rest of the sentence still gets the model's.
    EXPECT_EQ(s[0].GetFirstPhones(), "model");
    EXPECT_EQ(s[1].GetFirstPhones(), "sib");
    EXPECT_EQ(s[2].GetFirstPhones(), "model");

    settings.pipelineFlags = 0;
    stage->CorrectResults(s.text);
    EXPECT_EQ(s[0].GetFirstPhones(), "cata:b");
}

// What the model reads as nothing is not passed over in silence: each
// letter's name is said.
class ReadsNothing : public Dravik::ILetterToSound {
public:
    std::string Predict(const std::wstring& word) override { return word == L"سیب" ? "sib" : ""; }
};

TEST_F(CorrectionTest, AWordTheModelReadsAsNothingIsSpelledLetterByLetter) {
    Sentence s(Single(L"بش", "", L"!"), Single(L"سیب", "", L"!"), Single(L"\u064E\u064E", "", L"!"));
    settings.pipelineFlags = DRAVIK_PIPELINE_LTS;
    stage->Pronunciation().SetModel(std::make_unique<ReadsNothing>());
    stage->CorrectResults(s.text);
    EXPECT_EQ(s[0].GetFirstPhones(), "be_s:in");
    EXPECT_EQ(s[1].GetFirstPhones(), "sib");
    EXPECT_EQ(s[2].GetFirstPhones(), "_") << "letters the document does not name make a pause";
}

TEST_F(CorrectionTest, PronunciationFlagEndsRuleMadePhonesInAVowel) {
    settings.pipelineFlags = DRAVIK_PIPELINE_PRONUNCIATION;
    Rebuild();
    Sentence s(Single(L"کتاب", "", L"!"));
    stage->CorrectResults(s.text);
    EXPECT_EQ(s[0].GetFirstPhones(), "cata:ba");
}

struct ArticleCase {
    const char* name;
    const wchar_t* text;
    const char* phones;
    const char* joined;
};

TEST_F(CorrectionTest, TheArabicArticleAssimilatesAfterAVowel) {
    const ArticleCase cases[] = {
        {"solar ta: the l goes, t doubles", L"التحریر", "?altahri:r", "ttahri:r"},
        {"solar sin with length: the whole phone doubles", L"الشمس", "?als:ams", "s:s:ams"},
        {"solar nun", L"النور", "?alnu:r", "nnu:r"},
        {"lunar qaf: the l stays", L"القمر", "?alqamar", "lqamar"},
        {"lunar mim", L"المهدی", "?almahdi", "lmahdi"},
        {"solar letter, a vowel after the l: nothing doubles", L"الرحمن", "?alarahman", "arahman"},
        {"nothing left after the l", L"الت", "?al", ""},
        {"not an article", L"امروز", "?emruz", "mruz"},
        {"no glottal stop in the phones", L"الله", "alla:h", "alla:h"},
        {"a word of another letter", L"بالا", "?aba:la:", "?aba:la:"},
    };
    settings.lexiconFlags = DRAVIK_LEXICON_ARABIC;
    for (const auto& c : cases) {
        Sentence s(Single(L"فی", "Nc", L"L", "fi"), Single(c.text, "@N", L"L", c.phones));
        stage->CorrectResults(s.text);
        EXPECT_EQ(s[1].GetFirstPhones(), c.joined) << c.name;
    }
}

TEST_F(CorrectionTest, TheArabicArticleKeepsItsVowelOtherwise) {
    auto sentence = [](const char* before, const char* marked) {
        return Sentence(Single(L"از", "Nc", L"L", before), Single(L"الشمس", marked, L"L", "?als:ams"));
    };
    settings.lexiconFlags = DRAVIK_LEXICON_ARABIC;
    {
        Sentence s = sentence("?az", "@N"); // after a consonant
        stage->CorrectResults(s.text);
        EXPECT_EQ(s[1].GetFirstPhones(), "?als:ams");
    }
    {
        Sentence s = sentence("ba:", "Nc"); // a Persian word of the lexicon
        stage->CorrectResults(s.text);
        EXPECT_EQ(s[1].GetFirstPhones(), "?als:ams");
    }
    {
        // An unknown word after a vowel: its rule phones take the junction too.
        Sentence s(Single(L"فی", "Nc", L"L", "fi"), Single(L"الشمس", "", L"!"));
        stage->CorrectResults(s.text);
        EXPECT_EQ(s[1].GetFirstPhones(), "as:amas"); // from "?alas:amas"
    }
    settings.lexiconFlags = 0; // the Arabic word list is not loaded
    {
        Sentence s = sentence("ba:", "@N");
        stage->CorrectResults(s.text);
        EXPECT_EQ(s[1].GetFirstPhones(), "?als:ams");
    }
}

// Disambiguation without the part-of-speech search.

TEST(CorrectionDiacritics, MarksMustBeFoundInTheReadingsPhones) {
    struct Case {
        const wchar_t* text;
        const char* phones;
        bool matches;
    };
    const Case cases[] = {
        {L"کِرم", "kerm", true},      {L"کِرم", "karam", false},  {L"کُشتی", "kos:ti", true},
        {L"کُشتی", "kas:ti", false},  {L"اَب", "?ab", true}, // an alef at the start is a glottal stop
        {L"اَب", "?ob", false},       {L"اَب", "?Ab", true}, // "A" is read as "a:"
        {L"باَر", "ba:r", true},                            // a mark after an alef inside the word only needs its vowel
        {L"محمّد", "mohammad", true},                       // the doubling mark: the consonant twice
        {L"محمّد", "mohamad", false}, {L"کتابِ", "keta:b", true}, // the mark on the last letter is not checked
        {L"کتاب", "xyz", true},                                 // no marks
        {L"َکتاب", "xyz", true},                                 // a mark as first character is not checked either
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPOSDisambiguator::MatchesDiacritics(c.text, c.phones), c.matches)
            << kel::text::WideToUtf8(c.text) << " " << c.phones;
}

TEST_F(CorrectionTest, WrittenMarksChooseTheMatchingReading) {
    auto worm = [](const std::wstring& text) {
        return MakeWord(text, {{{L"کرم", 5, "Nc-s", "karam", -1.0f}}, {{L"کرم", 5, "Nc-s", "kerm", -2.0f}}});
    };
    {
        Sentence s(worm(L"کِرم"));
        stage->CorrectResults(s.text);
        EXPECT_EQ(Readings(s[0]), "Nc-s|kerm");
    }
    {
        Sentence s(worm(L"کرم")); // without marks the more probable reading
        stage->CorrectResults(s.text);
        EXPECT_EQ(Readings(s[0]), "Nc-s|karam");
    }
    {
        settings.diacritics = 1; // marks ignored
        Sentence s(worm(L"کِرم"));
        stage->CorrectResults(s.text);
        EXPECT_EQ(Readings(s[0]), "Nc-s|karam");
        settings.diacritics = 0;
    }
    {
        // No reading fits: the word is read from its letters and marks.
        Sentence s(
            MakeWord(L"کُرم", {{{L"کر", 5, "Nc-s", "kar"}, {L"م", 14, "!Pp1s", "am"}}, {{L"کرم", 5, "Nc-s", "kerm"}}}));
        stage->CorrectResults(s.text);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].GetFirstTag(), L"!");
        EXPECT_EQ(s[0].GetAnalysisText(0, 0), L"کُرم");
        EXPECT_EQ(Readings(s[0]), "N|korm");
    }
}

TEST_F(CorrectionTest, WithoutTheSearchTheMostProbableGroupStays) {
    Sentence s(
        MakeWord(L"x", {{{L"x", 1, "A", "a", -2.0f}}, {{L"x", 1, "B", "b", -1.0f}}, {{L"x", 1, "C", "c", -1.0f}}}),
        MakeWord(L"y", {{{L"y", 1, "A", "a", -120000.0f}}, {{L"y", 1, "B", "b", -130000.0f}}}));
    stage->Tagger().KeepMostProbableGroup(s.text);
    EXPECT_EQ(Readings(s[0]), "B|b");
    EXPECT_EQ(Readings(s[1]), "A|a"); // below the starting score: the first group stays
}

class CountingSearch : public Dravik::IPosSearch {
public:
    explicit CountingSearch(int* runs) : runs_(runs) {}
    void Run(CProcessText&) override { ++*runs_; }

private:
    int* runs_;
};

TEST_F(CorrectionTest, TheSearchRunsOnlyWhenThePipelineAsksAndOneIsAttached) {
    auto twoGroups = [] { return MakeWord(L"x", {{{L"x", 1, "A", "a", -2.0f}}, {{L"x", 1, "B", "b", -1.0f}}}); };
    settings.pipelineFlags = DRAVIK_PIPELINE_GENITIVE;
    {
        Sentence s(twoGroups()); // no search attached yet: the most probable group
        stage->Tagger().Disambiguate(s.text);
        EXPECT_EQ(Readings(s[0]), "B|b");
    }
    int runs = 0;
    stage->Tagger().SetSearch(std::make_unique<CountingSearch>(&runs));
    {
        Sentence s(twoGroups());
        stage->Tagger().Disambiguate(s.text);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(s[0].GetGroupCount(), 2u); // the search chooses, not the probabilities
    }
    settings.pipelineFlags = 0;
    {
        Sentence s(twoGroups());
        stage->Tagger().Disambiguate(s.text);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(Readings(s[0]), "B|b");
    }
}

// Whole sentences through VeskWords: the lexicon search over a small
// lexicon, then morphology and the correction pass. The prosody leaves the
// phones as they are, so the nodes show what the correction pass made.

class KeepPhones : public IProsodyStage {
public:
    void Process(CProcessText&, int32_t) override {}
    int32_t GetVoiceIndex() const override { return 0; }
    void Reload(int32_t, bool) override {}
};

class CorrectionPipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        struct Entry {
            const wchar_t* word;
            const char* phones;
            const char* tag;
            int32_t code;
            float probability;
        };
        const Entry entries[] = {
            {L"کتاب", "keta:b", "Nc-s", 83, -3.0f}, {L"کرم", "karam", "Nc-s", 83, -2.0f}, // generosity
            {L"کرم", "kerm", "Nc-s", 83, -3.0f},                                          // worm
            {L"ها", "ha:", "N*-p", 106, -1.0f},     {L"یم", "yam", "!Pp1s", 19, -3.0f},   // my, after alef or vav
            {L"م", "am", "!Pp1s", 14, -3.0f},                                             // my, never after alef
            {L"ش", "as:", "!Pp3s", 14, -3.0f},
        };
        CLexiconFileWriter lexicon;
        for (const Entry& e : entries) {
            CLexiconEntry entry;
            entry.word = e.word;
            entry.secondText = e.word;
            entry.phones = e.phones;
            entry.tag = e.tag;
            entry.code = e.code;
            entry.probability = e.probability;
            lexicon.AddRecord(LexiconFormat::kMainSection, entry);
        }
        // The particles and prefixes the search splits off, as the shipped lexicon has them.
        std::string xml = "<lexicon><codes/><conversions>";
        const char* conversions[][3] = {
            {"ب", "به", "be"},     {"به", "به", "be"},     {"ک", "که", "ke"},         {"چ", "چه", "c:e"},
            {"ز", "از", "?az"},    {"در", "در", "dar"},    {"با", "با", "ba:"},       {"بر", "بر", "bar"},
            {"تا", "تا", "ta:"},   {"هم", "هم", "ham"},    {"همین", "همین", "hamin"}, {"همان", "همان", "hama:n"},
            {"این", "این", "?in"}, {"آن", "آن", "?a:n"},   {"بی", "بی", "bi"},        {"نا", "نا", "na:"},
            {"می", "می", "mi"},    {"نمی", "نمی", "nemi"},
        };
        for (const auto& [text, convert, phones] : conversions)
            xml += std::string("<c convert=\"") + convert + "\" pronunciation=\"" + phones + "\" ana=\"P\">" + text +
                   "</c>";
        lexicon.SetXmlPart(xml + "</conversions><analyses/></lexicon>");
        folder.dir.Write("install/lexicon.dat", lexicon.Build());
        CMatrixFileWriter matrix(kZwnjCode + 10 + 1);
        for (int32_t r = 0; r <= kZwnjCode + 10; ++r)
            for (int32_t col = 0; col <= kZwnjCode + 10; ++col) matrix.AddCell(r, col, 1);
        for (const auto& [code, label] :
             {std::pair {83, L"N"}, {106, L"PL"}, {19, L"POSS"}, {14, L"POSS"}, {96, L"ZWNJ"}})
            matrix.AddLabel(code, label);
        const std::string bytes = matrix.Build();
        folder.dir.Write("install/adjacency.mat", bytes);
        folder.dir.Write("install/precedence.mat", bytes);

        handle = Load(folder.settingsPath.c_str(), 0, 0, 0, 0);
        ASSERT_NE(handle, nullptr);
        handle->morphology = Dravik::CMorphologyStage::Make(handle->logger.get(), handle->settings.get());
        handle->correction = CCorrectionStage::Make(handle->letters.get(), handle->logger.get(),
                                                    handle->settings.get());
        handle->prosody = std::make_unique<KeepPhones>();
    }
    void TearDown() override {
        if (handle) Unload(handle);
    }

    // "text=phones" of each node the sentence leaves.
    std::vector<std::string> Speak(const std::wstring& text) {
        std::vector<std::string> out;
        AnalyseOneText(handle, text, [&](const TextFragment& fragment) {
            for (WordNode* n = fragment.words; n; n = n->next)
                out.push_back(kel::text::WideToUtf8(n->text) + "=" + (n->phones ? n->phones : ""));
        });
        return out;
    }

    dravik_test::DravikFolder folder {"correction-pipeline"};
    CTextAnalyzer* handle = nullptr;
};

TEST_F(CorrectionPipelineTest, EachWordComesOutWithOnePronunciation) {
    EXPECT_EQ(Speak(L"کتاب\u200Cهایم"), (std::vector<std::string> {"کتاب\u200Cهایم=keta:bha:yam"}));
    // The possessive written attached is split off and joined back to its host.
    EXPECT_EQ(Speak(L"کتابش"), (std::vector<std::string> {"کتابش=keta:bas:"}));
    // Unknown to the lexicon: the letter rules; a letter alone: its name.
    EXPECT_EQ(Speak(L"سیب ب"), (std::vector<std::string> {"سیب=sib", "ب=be"}));
}

TEST_F(CorrectionPipelineTest, WrittenVowelMarksChooseTheReading) {
    EXPECT_EQ(Speak(L"کرم"), (std::vector<std::string> {"کرم=karam"}));
    EXPECT_EQ(Speak(L"کِرم"), (std::vector<std::string> {"کِرم=kerm"}));
    EXPECT_EQ(Speak(L"کَرَم"), (std::vector<std::string> {"کَرَم=karam"}));
    // No reading fits: the word is read from its letters and marks.
    EXPECT_EQ(Speak(L"کُرم"), (std::vector<std::string> {"کُرم=korm"}));
}

} // namespace
