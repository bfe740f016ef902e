// The tagger's search on tiny hand-made models: candidates from readings,
// the Viterbi choice, homophone pruning and the chosen readings kept.
#include <gtest/gtest.h>

#include <string>

#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/stages/correction/tagging/homophone_pruning.h"
#include "dravik/stages/correction/tagging/pos_model.h"
#include "dravik/stages/correction/tagging/pos_trigram_search.h"
#include "dravik/tests/segmented_words.h"
#include "testing/scratch_dir.h"

namespace {

using namespace segmented_test;
using Dravik::CPosModel;
using Dravik::CPosTrigramSearch;

// Tag numbers of the vocabulary used below.
constexpr int kComma = 0, kPeriod = 1, kAdjective = 2, kNoun = 6, kAdverb = 14, kVerb = 20;

class PosSearchTest : public ::testing::Test {
protected:
    void Load(const std::string& text) { model.LoadModel(dir.Write("pos.model", text)); }

    kel::testing::ScratchDir dir {"pos-search"};
    CPosModel model;
    CLogger* logger = nullptr;
    CPosTrigramSearch search {model, logger};
};

std::vector<int> Tags(const Dravik::CStreamObject& position) {
    std::vector<int> tags;
    for (const auto& c : position.vcAmbiguateWords) tags.push_back(c.tag);
    return tags;
}

} // namespace

TEST_F(PosSearchTest, TrigramContextOverturnsTheEmissions) {
    // After ". N" an adjective is far likelier than a verb, though the
    // lexicon rates the word's verb reading higher.
    Load("5 5 2\n0 -1 0\n1 -1 0\n2 -1 0\n6 -1 0\n20 -1 0\n"
         "1 6 -0.5 0\n6 2 -0.5 0\n6 20 -0.5 0\n2 1 -0.5 0\n20 1 -0.5 0\n"
         "1 6 2 -0.1\n1 6 20 -2.0\n");
    Sentence s(MakeWord(L"کتاب", {{{L"کتاب", 83, "Nc-s", "keta:b", -1.0f}}}),
               MakeWord(L"خوب", {{{L"خوب", 84, "Af", "xub", -1.0f}}, {{L"خوب", 82, "Vmis3s", "xvab", -0.5f}}}));
    search.Run(s.text);
    ASSERT_EQ(search.chosen, (std::vector<int32_t> {0, 0}));
    EXPECT_EQ(Readings(s[1]), "Af|xub");
    // With the context taken away the emissions decide.
    CPosModel flat;
    flat.LoadModel(dir.Write("flat.model", "5 0 0\n0 -1 0\n1 -1 0\n2 -1 0\n6 -1 0\n20 -1 0\n"));
    CPosTrigramSearch emissionsOnly(flat, logger);
    Sentence t(MakeWord(L"کتاب", {{{L"کتاب", 83, "Nc-s", "keta:b", -1.0f}}}),
               MakeWord(L"خوب", {{{L"خوب", 84, "Af", "xub", -1.0f}}, {{L"خوب", 82, "Vmis3s", "xvab", -0.5f}}}));
    emissionsOnly.Run(t.text);
    EXPECT_EQ(Readings(t[1]), "Vmis3s|xvab");
}

TEST_F(PosSearchTest, EqualScoresGoToTheLowestIndex) {
    Load("4 0 0\n0 -1 0\n1 -1 0\n2 -1 0\n6 -1 0\n");
    for (bool nounFirst : {true, false}) {
        Group noun = {{L"x", 83, "Nc-s", "x", -1.0f}}, adjective = {{L"x", 84, "Af", "y", -1.0f}};
        Sentence s(
            MakeWord(L"x", nounFirst ? std::vector<Group> {noun, adjective} : std::vector<Group> {adjective, noun}));
        search.Run(s.text);
        EXPECT_EQ(search.chosen, std::vector<int32_t> {0});
        EXPECT_EQ(Readings(s[0]), nounFirst ? "Nc-s|x" : "Af|y");
    }
}

TEST_F(PosSearchTest, AnUnanalysedWordTakesTheBestOfFourGuesses) {
    Load("6 0 0\n0 -1 0\n1 -1 0\n2 -0.5 0\n6 -1 0\n14 -2 0\n20 -2 0\n");
    Sentence s(Single(L"ناشناخته", "", L"!"));
    search.BuildCandidates(s.text);
    ASSERT_EQ(search.m_vcStreamObjects.size(), 5u);
    const auto& guesses = search.m_vcStreamObjects[2].vcAmbiguateWords;
    EXPECT_EQ(Tags(search.m_vcStreamObjects[2]), (std::vector<int> {kNoun, kAdjective, kVerb, kAdverb}));
    for (const auto& g : guesses) EXPECT_EQ(g.state, Dravik::kOpenClassGuess);
    EXPECT_FLOAT_EQ(guesses[1].emission, -0.5f);
    search.SearchCorrectPOS();
    search.ApplyChosenTags(s.text);
    EXPECT_EQ(search.chosen, std::vector<int32_t> {1});
    EXPECT_EQ(s[0].GetFirstMarkedTag(), "A");
    // The word with a second reading still gets exactly the four guesses.
    Sentence two(MakeWord(L"ناشناخته", {{{L"ناشناخته", -1, "", "", 0.0f, L"!"}}, {{L"ناشناخته", 83, "Nc-s", "n"}}}));
    search.BuildCandidates(two.text);
    EXPECT_EQ(search.m_vcStreamObjects[2].vcAmbiguateWords.size(), 4u);
}

TEST_F(PosSearchTest, AGuessOfATagTheModelLacksIsWrittenAsANoun) {
    Load("2 0 0\n0 -1 0\n1 -1 0\n");
    Sentence s(Single(L"ناشناخته", "", L"!"));
    search.Run(s.text);
    EXPECT_EQ(s[0].GetFirstMarkedTag(), "N");
}

TEST_F(PosSearchTest, PunctuationStandsForThePeriodOrTheComma) {
    Load("3 0 0\n0 -1 0\n1 -1 0\n6 -1 0\n");
    Sentence s(Single(L"کتاب", "Nc-s"), Single(L"،", "[C]", L"$"), Single(L"کتاب", "Nc-s"), Single(L"؛", "[P]", L"$"),
               Single(L"؟", "[S]", L"$"));
    search.BuildCandidates(s.text);
    const auto& p = search.m_vcStreamObjects;
    ASSERT_EQ(p.size(), 9u);
    EXPECT_EQ(Tags(p[0]), std::vector<int> {-1});
    EXPECT_EQ(Tags(p[1]), std::vector<int> {kPeriod});
    EXPECT_EQ(Tags(p[2]), std::vector<int> {kNoun});
    EXPECT_EQ(Tags(p[3]), std::vector<int> {kComma});
    EXPECT_EQ(Tags(p[5]), std::vector<int> {kComma});
    EXPECT_EQ(Tags(p[6]), std::vector<int> {kPeriod});
    EXPECT_EQ(Tags(p[7]), std::vector<int> {kPeriod});
    EXPECT_EQ(Tags(p[8]), std::vector<int> {-1});
}

TEST_F(PosSearchTest, CandidatesFoldTheirMorphemesAndShareTags) {
    Load("35 0 0\n" + [] {
        std::string lines;
        for (int t = 0; t < 35; ++t) lines += std::to_string(t) + " -1 0\n";
        return lines;
    }());
    Sentence s(MakeWord(L"کتابم", {{{L"کتاب", 83, "Nc-s", "keta:b", -2.0f}, {L"م", 14, "!Pp1-s---y", "am", -2.0f}},
                                   {{L"کتاب", 83, "Nc-s", "keta:b", -2.0f}, {L"م", 64, "!Vcip1s", "am", -3.0f}},
                                   {{L"کتابم", 83, "Nc-s", "keta:bam", -4.0f}},
                                   {{L"کتابم", 84, "Af", "keta:bam", -4.0f}},
                                   {{L"کتابم", 83, "Nc-p", "keta:bom", -5.0f}}}));
    search.BuildCandidates(s.text);
    const auto& c = search.m_vcStreamObjects[2].vcAmbiguateWords;
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(Tags(search.m_vcStreamObjects[2]), (std::vector<int> {29, 30, kNoun, kAdjective, kNoun}));
    EXPECT_FLOAT_EQ(c[0].emission, -4.0f); // a segmentation: its morphemes together
    EXPECT_FLOAT_EQ(c[1].emission, -5.0f);
    EXPECT_FLOAT_EQ(c[2].emission, -4.0f);
    EXPECT_EQ(c[2].state, Dravik::kEarlierOfItsTag);
    EXPECT_EQ(c[4].state, Dravik::kLastOfItsTag);
    EXPECT_FLOAT_EQ(c[4].emission, -4.0f); // its tag's best reading, not its own -5
    EXPECT_EQ(c[3].state, Dravik::kPlainCandidate);
    // Choosing the noun keeps the more probable of the two noun readings.
    search.chosen.clear();
    search.SearchCorrectPOS();
    search.chosen = {4};
    search.ApplyChosenTags(s.text);
    EXPECT_EQ(Readings(s[0]), "Nc-s|keta:bam");
}

TEST_F(PosSearchTest, InconsistentBackPointersThrow) {
    Load("3 0 0\n0 -1 0\n1 -1 0\n6 -1 0\n");
    Sentence s(Single(L"کتاب", "Nc-s"), Single(L"کتاب", "Nc-s"));
    auto expectThrown = [&](const std::string& expected) {
        try {
            search.BackTrack();
            ADD_FAILURE() << "no text thrown";
        } catch (const Dravik::CError& text) {
            EXPECT_EQ(text.what(), expected);
        }
    };
    search.BuildCandidates(s.text);
    search.SearchCorrectPOS();
    EXPECT_EQ(search.chosen, (std::vector<int32_t> {0, 0}));
    auto& pointer = search.m_vcStreamObjects[4].vcAmbiguateWords[0].backPointers[0];
    pointer = 7;
    expectThrown("Error(CPOSDisambiguator::SearchCorrectPOS): m_vcStreamObjects[T].vcAmbiguateWords.size()==0");
    pointer = -1;
    expectThrown("Error(CPOSDisambiguator::SearchCorrectPOS): Index<0");
    // A word left without candidates has no path through it.
    search.BuildCandidates(s.text);
    search.m_vcStreamObjects[2].vcAmbiguateWords.clear();
    try {
        search.SearchCorrectPOS();
        ADD_FAILURE() << "no text thrown";
    } catch (const Dravik::CError& text) {
        EXPECT_EQ(std::string(text.what()), "Error(CPOSDisambiguator::SearchCorrectPOS): Index<0");
    }
}

TEST(HomophonePruning, KeepsTheMoreProbableOfTwoThatSoundTheSame) {
    struct Case {
        const char* name;
        std::vector<Group> groups;
        std::string kept;
    };
    const Case cases[] = {
        {"-3 against -5", {{{L"x", 1, "Nc-s", "abc", -3.0f}}, {{L"x", 1, "Af", "abc", -5.0f}}}, "Nc-s|abc"},
        {"the less probable a pronoun",
         {{{L"x", 1, "Nc-s", "abc", -3.0f}}, {{L"x", 1, "Pp3-s", "abc", -5.0f}}},
         "Nc-s|abc # Pp3-s|abc"},
        {"the reference less probable", {{{L"x", 1, "Nc-s", "abc", -5.0f}}, {{L"x", 1, "Af", "abc", -3.0f}}}, "Af|abc"},
        {"the reference less probable, the other a determiner",
         {{{L"x", 1, "Nc-s", "abc", -5.0f}}, {{L"x", 1, "Dd", "abc", -3.0f}}},
         "Nc-s|abc # Dd|abc"},
        {"equal", {{{L"x", 1, "Nc-s", "abc", -3.0f}}, {{L"x", 1, "Af", "abc", -3.0f}}}, "Nc-s|abc # Af|abc"},
        {"other phones", {{{L"x", 1, "Nc-s", "abc", -3.0f}}, {{L"x", 1, "Af", "abd", -5.0f}}}, "Nc-s|abc # Af|abd"},
        {"below -97", {{{L"x", 1, "Nc-s", "abc", -98.0f}}, {{L"x", 1, "Af", "abd", -5.0f}}}, "Af|abd"},
        {"all below -97: the most probable stays",
         {{{L"x", 1, "Nc-s", "a", -99.0f}}, {{L"x", 1, "Af", "b", -97.5f}}, {{L"x", 1, "R", "c", -98.0f}}},
         "Af|b"},
        {"segmentations pass",
         {{{L"x", 1, "Nc-s", "a", -99.0f}, {L"y", 1, "!Pp1-s---y", "m", -99.0f}}, {{L"x", 1, "Af", "b", -98.0f}}},
         "Nc-s|a / !Pp1-s---y|m"},
        {"one reading", {{{L"x", 1, "Nc-s", "a", -99.0f}}}, "Nc-s|a"},
    };
    for (const Case& c : cases) {
        auto word = MakeWord(L"x", c.groups);
        Dravik::PruneHomophones(*word);
        EXPECT_EQ(Readings(*word), c.kept) << c.name;
    }
}
