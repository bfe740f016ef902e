#include <gtest/gtest.h>

#include "dravik/stages/morphology/junction_rules.h"
#include "dravik/stages/morphology/morphology_stage.h"
#include "dravik/tests/segmented_words.h"
#include "platform/text/utf.h"

namespace {

using namespace segmented_test;
using Dravik::CMorphologyStage;

void RunMorphology(Sentence& s) {
    CMorphologyStage stage;
    stage.Run(s.text);
}

// A stem and a suffix of the code as group 0, the whole word as group 1.
std::unique_ptr<Dravik::CWordResult> StemAndSuffix(const std::wstring& stem, int16_t code,
                                                   const std::string& suffixMarked = "") {
    return MakeWord(stem + L"x", {{{stem, 1, "Nc-s", "stem"}, {L"x", code, suffixMarked, "suffix"}},
                                  {{stem + L"x", 1, "Nc-s", "whole"}}});
}

struct JunctionCase {
    int16_t code;
    const wchar_t* stem;
    bool kept;
};

TEST(MorphologyJunction, SuffixFormsFitTheStemsLastLetter) {
    const JunctionCase cases[] = {
        // only after heh, vav or yeh
        {10, L"کند", false},
        {10, L"خانه", true},
        {3, L"بازو", true},
        {50, L"ماهی", true},
        {7, L"کتاب", false},
        // only after alef or vav
        {19, L"کتابها", true},
        {80, L"بازو", true},
        {19, L"کتاب", false},
        {54, L"خانه", false},
        // never after alef
        {14, L"دریا", false},
        {41, L"کتاب", true},
        // never after alef or vav
        {43, L"بازو", false},
        {47, L"دریا", false},
        {51, L"دانشجو", false},
        {53, L"کتاب", true},
        // never after alef, yeh or heh
        {13, L"ماهی", false},
        {69, L"خانه", false},
        {64, L"دریا", false},
        {30, L"کتاب", true},
        // codes outside the lists, and an empty previous morpheme
        {1, L"دریا", true},
        {10, L"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " after " + kel::text::WideToUtf8(c.stem));
        EXPECT_EQ(Dravik::JunctionRuleRemoves(c.code, c.stem), !c.kept);
        Sentence s(StemAndSuffix(c.stem, c.code));
        RunMorphology(s);
        EXPECT_EQ(Readings(s[0]), c.kept ? "Nc-s|stem / |suffix # Nc-s|whole" : "Nc-s|whole");
    }
}

TEST(MorphologyRules, AWordsOnlyGroupIsNeverRemoved) {
    // Each of these would remove the group if the word had another.
    Sentence s(MakeWord(L"کندx", {{{L"کند", 1, "^Nc"}, {L"x", 10, "Vmi"}}}),
               MakeWord(L"y", {{{L"y", 1, "!Pp1s", "", -120.0f}}}), MakeWord(L"z", {{{L"z", 105, "Va"}}}));
    RunMorphology(s);
    EXPECT_EQ(s[0].GetGroupCount(), 1u);
    EXPECT_EQ(s[0].GetAnalysisCount(0), 2u);
    EXPECT_EQ(s[1].GetGroupCount(), 1u);
    EXPECT_EQ(s[2].GetGroupCount(), 1u);
}

TEST(MorphologyRules, PunctuationIsTaggedForTheSentence) {
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"؟", "[S]"}, {L".", "[S]"}, {L"?,", "[S]"}, {L"،", "[C]"}, {L",", "[C]"}, {L"؛", "[P]"}, {L"!", "[P]"},
    };
    for (const auto& [text, expected] : cases) {
        Sentence s(Single(L"کتاب", "Nc-s"), Punctuation(text));
        RunMorphology(s);
        EXPECT_EQ(s[1].GetFirstMarkedTag(), expected) << kel::text::WideToUtf8(text);
    }
}

TEST(MorphologyRules, ClauseFinalMorphemesNeedPunctuationOrAConjunctionNext) {
    const std::pair<std::unique_ptr<Dravik::CWordResult> (*)(), bool> cases[] = {
        {[] { return Single(L"آب", "Nc-s"); }, false},
        {[] { return Punctuation(L"،"); }, true},
        {[] { return Single(L"و", "Cc"); }, true},
        {[] {
             return MakeWord(L"ک", {{{L"ک", 1, "Nc-s"}}, {{L"ک", 1, "!Cs"}}});
         },
         true}, // bound, in a later group
    };
    for (const auto& [next, kept] : cases) {
        for (int16_t code : {2, 60, 101}) {
            Sentence s(MakeWord(L"رفتم", {{{L"رفت", 1, "Nc-s", "raft"}, {L"م", code, "", "am"}},
                                          {{L"رفتم", 1, "Nc-s", "raftam"}}}),
                       next(), Single(L"آب", "Nc-s"), Single(L"آب", "Nc-s"));
            RunMorphology(s);
            EXPECT_EQ(s[0].GetGroupCount(), kept ? 2u : 1u) << "code " << code;
        }
    }
    // Nothing follows the last word.
    Sentence s(Single(L"آب", "Nc-s"),
               MakeWord(L"رفتم", {{{L"رفت", 1, "Nc-s"}, {L"م", 2, ""}}, {{L"رفتم", 1, "Nc-s"}}}));
    RunMorphology(s);
    EXPECT_EQ(s[1].GetGroupCount(), 2u);
}

TEST(MorphologyRules, AVerbFirstNeedsAVerbConjunctionPunctuationOrUnknownWordNext) {
    const std::pair<std::unique_ptr<Dravik::CWordResult> (*)(), bool> cases[] = {
        {[] { return Single(L"آب", "Nc-s"); }, false}, {[] { return Single(L"رفت", "Vmi3s"); }, true},
        {[] { return Single(L"که", "Cs"); }, true},    {[] { return Single(L"زیپ", "", L"!"); }, true},
        {[] { return Punctuation(L"،"); }, true},
    };
    for (const auto& [next, kept] : cases) {
        Sentence s(MakeWord(L"بود", {{{L"بود", 1, "Vmi3s"}}, {{L"بود", 1, "Nc-s"}}}), next(), Single(L"x", "Nc"),
                   Single(L"x", "Nc"));
        RunMorphology(s);
        EXPECT_EQ(Readings(s[0]), kept ? "Vmi3s| # Nc-s|" : "Nc-s|");
    }
    // A variant written without its joiner yields to any other reading.
    Sentence s(MakeWord(L"میرود", {{{L"میرود", 1, "^Vmi3s"}}, {{L"میرود", 1, "Nc-s"}}}));
    RunMorphology(s);
    EXPECT_EQ(Readings(s[0]), "Nc-s|");
}

TEST(MorphologyRules, AtTheSentenceEndReadingsAfterAVerbGo) {
    auto nounVerbNoun = [] {
        return MakeWord(L"کرد", {{{L"کرد", 1, "Nc-s"}}, {{L"کرد", 1, "Vmi3s"}}, {{L"کرد", 1, "Nc-p"}}});
    };
    {
        Sentence s(Single(L"کار", "Nc-s"), nounVerbNoun());
        RunMorphology(s);
        EXPECT_EQ(Readings(s[1]), "Nc-s| # Vmi3s|"); // the noun before the verb stays
    }
    {
        Sentence s(Single(L"کار", "Nc-s"), nounVerbNoun(), Punctuation(L"."));
        RunMorphology(s);
        EXPECT_EQ(Readings(s[1]), "Nc-s| # Vmi3s|");
    }
    {
        // A stem with a bound verb is a verb reading too.
        Sentence s(Single(L"کار", "Nc-s"),
                   MakeWord(L"کارست", {{{L"کار", 1, "Nc-s"}, {L"ست", 1, "!Vc"}}, {{L"کارست", 1, "Nc-s"}}}));
        RunMorphology(s);
        EXPECT_EQ(Readings(s[1]), "Nc-s| / !Vc|");
    }
    {
        // Second to last before a word: the rule does not apply.
        Sentence s(Single(L"کار", "Nc-s"), nounVerbNoun(), Single(L"که", "Cs"));
        RunMorphology(s);
        EXPECT_EQ(s[1].GetGroupCount(), 3u);
    }
    {
        // A sentence of one word.
        Sentence s(nounVerbNoun());
        RunMorphology(s);
        EXPECT_EQ(s[0].GetGroupCount(), 3u);
    }
}

TEST(MorphologyRules, AnAuxiliaryNeedsAParticipleBefore) {
    const std::pair<const char*, bool> cases[] = {
        {"Vmp", true},
        {"!Vcp3s", true},
        {"Vmi3s", false},
        {"Nc-s", false},
    };
    for (const auto& [before, kept] : cases) {
        Sentence s(
            Single(L"رفته", before),
            MakeWord(L"است", {{{L"است", 1, "Va"}}, {{L"x", 1, "Nc-s"}, {L"است", 1, "!Vaz"}}, {{L"است", 1, "Nc-s"}}}),
            Single(L"زیپ", "", L"!"), Single(L"زیپ", "", L"!"));
        RunMorphology(s);
        EXPECT_EQ(Readings(s[1]), kept ? "Va| # Nc-s| / !Vaz| # Nc-s|" : "Nc-s|") << before;
    }
    // The sentence's first word has nothing before it.
    Sentence s(MakeWord(L"است", {{{L"است", 1, "Va"}}, {{L"است", 1, "Nc-s"}}}), Single(L"زیپ", "", L"!"),
               Single(L"زیپ", "", L"!"));
    RunMorphology(s);
    EXPECT_EQ(s[0].GetGroupCount(), 2u);
}

TEST(MorphologyRules, BoundMorphemesLeanOnAFreeOneBefore) {
    Sentence s(
        MakeWord(L"کتابش", {
                               {{L"ش", 1, "!Pp3s"}},                                            // bound first
                               {{L"کتاب", 1, "Nc-s"}, {L"ش", 14, "!Pp3s"}, {L"ها", 1, "Nc-p"}}, // free after bound
                               {{L"کتاب", 1, "Nc-s"}, {L"ش", 14, "!Pp3s"}, {L"ست", 1, "!Vc"}},  // bound after bound
                               {{L"کتاب", 1, "Nc-s"}, {L"ش", 14, "!Pp3s"}, {L"", 1, ""}},       // empty tag
                           }));
    RunMorphology(s);
    EXPECT_EQ(Readings(s[0]), "Nc-s| / !Pp3s| / !Vc| # Nc-s| / !Pp3s| / |");
}

TEST(MorphologyRules, ProbabilityFloorRemovesOnlyImpossibleSingleReadings) {
    Sentence s(MakeWord(L"x", {{{L"x", 1, "A", "floor", -99.0f}},
                               {{L"x", 1, "A", "below", -99.5f}},
                               {{L"x", 1, "A", "two"}, {L"y", 1, "A", "parts", -500.0f}}}));
    RunMorphology(s);
    EXPECT_EQ(Readings(s[0]), "A|floor # A|two / A|parts");
}

TEST(MorphologyRules, TheDispreferredMorphemeYieldsToAnyOtherReading) {
    {
        Sentence s(MakeWord(L"x", {{{L"دریا", 1, "Nc-s", "darya:"}, {L"ی", 105, "", "i"}},
                                   {{L"کند", 1, "Nc-s", "kond"}, {L"ی", 105, "", "i"}},
                                   {{L"x", 1, "Nc-s", "whole"}}}));
        RunMorphology(s);
        // After alef it goes at once; after a consonant it goes once the word is done.
        EXPECT_EQ(Readings(s[0]), "Nc-s|whole");
    }
    {
        Sentence s(MakeWord(L"x", {{{L"کند", 1, "Nc-s", "a"}, {L"ی", 105, "", "i"}},
                                   {{L"کار", 1, "Nc-s", "b"}, {L"ی", 105, "", "i"}}}));
        RunMorphology(s);
        EXPECT_EQ(Readings(s[0]), "Nc-s|b / |i"); // one of them stays
    }
    {
        // At the start of a group it is kept and marks the word for the rescan,
        // which only removes it after another morpheme.
        Sentence s(MakeWord(L"x", {{{L"ی", 105, "Nc-s", "i"}}, {{L"کند", 1, "Nc-s", "k"}, {L"ی", 105, "", "i"}}}));
        RunMorphology(s);
        EXPECT_EQ(Readings(s[0]), "Nc-s|i");
    }
}

TEST(MorphologyRules, WordsWithoutALanguageTakeTheOneBefore) {
    Sentence s(Single(L"x", "N", L"!", "", -1), Single(L"word", "N", L"@", "", 1033), Single(L"y", "N", L"!", "", -1),
               Single(L"z", "N", L"!", "", 1065), Single(L"w", "N", L"!", "", -1));
    RunMorphology(s);
    std::vector<int16_t> languages;
    for (size_t i = 0; i < s.size(); ++i) languages.push_back(s[i].GetLanguage());
    EXPECT_EQ(languages, (std::vector<int16_t> {1065, 1033, 1033, 1065, 1065}));
}

TEST(MorphologyRules, HelpersReadEveryReading) {
    auto w = MakeWord(L"x", {{{L"x", 1, "Nc-s"}}, {{L"x", 1, "Nc"}, {L"y", 1, "!Cs"}}, {{L"x", 1, "!Vmp"}}});
    EXPECT_TRUE(CMorphologyStage::HasTagPrefix(*w, "C"));
    EXPECT_TRUE(CMorphologyStage::HasTagPrefix(*w, "Nc-"));
    EXPECT_TRUE(CMorphologyStage::HasTagPrefix(*w, "Vmp")); // as "!Vmp", a bound verb
    EXPECT_FALSE(CMorphologyStage::HasTagPrefix(*w, "Vmi"));
    EXPECT_FALSE(CMorphologyStage::HasTagPrefix(*w, "A"));
    EXPECT_TRUE(CMorphologyStage::HasParticipleTag(*w));
    EXPECT_FALSE(CMorphologyStage::HasParticipleTag(*Single(L"x", "Vp")));
    EXPECT_FALSE(CMorphologyStage::HasParticipleTag(*Single(L"x", "!Vp")));
    EXPECT_TRUE(CMorphologyStage::HasParticipleTag(*Single(L"x", "Vap")));
}

} // namespace
