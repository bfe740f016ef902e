#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tools/lts-train/espeak_phones.h"
#include "tools/lts-train/letter_aligner.h"
#include "tools/lts-train/training_set.h"
#include "tools/lts-train/word_list.h"

using namespace LtsTraining;
using Pieces = std::vector<std::string>;

TEST(EspeakToUnitPhones, MapsNamesAndRefusesWhatItDoesNotKnow) {
    const struct {
        const char* names;
        const char* phones; // nullptr: not understood
    } cases[] = {
        {"k_'e_t_A_b", "ketAb"},
        {"m_,o_h_a_m_m_a_d", "mohammad"},
        {"q_1_'a_l_?_'e:_a_t", "qal?eat"},           // q1 split by the separator
        {"n_'o:_R_u_z", "nowruz"},                   // o: is the diphthong
        {"tS_,A:_h_A_R_dZ_i:_j_a", "cAhArjiya"},     // affricates, glide, length marks
        {"m_a_s___'a:_l_e:", "masale"},              // a short pause inside the word
        {"'A_s_u:_d_,e:__:__: x_'A_t_e_R", nullptr}, // two clauses
        {"b_i__:__:_R_'a_h_m", nullptr},             // a clause pause
        {"(en)g'u:g@L(fa)", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto phones = EspeakToUnitPhones(c.names);
        if (c.phones) {
            ASSERT_TRUE(phones) << c.names;
            EXPECT_EQ(*phones, c.phones) << c.names;
        } else {
            EXPECT_FALSE(phones) << c.names;
        }
    }
}

TEST(LetterAligner, SpellsPhonesLetterByLetter) {
    const CLetterAligner aligner;
    const struct {
        const wchar_t* word;
        const char* phones;
        Pieces pieces; // empty: no alignment
    } cases[] = {
        {L"کتاب", "ketAb", {"ke", "t", "A", "b"}},
        {L"محمد", "mohammad", {"mo", "ha", "mma", "d"}},    // unwritten gemination
        {L"خواهر", "xAhar", {"x", "", "A", "ha", "r"}},     // silent waw
        {L"خانه", "xAne", {"x", "A", "n", "e"}},            // final heh is the vowel
        {L"مؤمن", "mo?men", {"mo", "?", "me", "n"}},        // hamza form
        {L"آب‌ها", "AbhA", {"A", "b", "", "h", "A"}}, // alef madda, joiner
        {L"عمر", "omr", {"o", "m", "r"}},                   // ain without its glottal stop
        {L"کتاب", "xyz", {}},
        {L"کتاب", "", {}},
    };
    for (const auto& c : cases) {
        const auto pieces = aligner.Align(c.word, c.phones);
        if (c.pieces.empty()) {
            EXPECT_FALSE(pieces) << c.phones;
        } else {
            ASSERT_TRUE(pieces) << c.phones;
            EXPECT_EQ(*pieces, c.pieces) << c.phones;
        }
    }
}

TEST(LetterAligner, ReestimatedCostsFollowTheCounts) {
    // With the hand-set costs, yeh + heh read "ye" divide as y + final e.
    CLetterAligner aligner;
    auto pieces = aligner.Align(L"یه", "ye");
    ASSERT_TRUE(pieces);
    EXPECT_EQ(*pieces, (Pieces {"y", "e"}));
    // Counts in which "ye" and a silent heh are common turn the division round.
    CLetterAligner::PieceCounts counts;
    counts[CLetterAligner::PatternKey(0x06CC)]["ye"] = 1000;
    counts[CLetterAligner::PatternKey(0x0647)][""] = 1000;
    aligner.Reestimate(counts);
    pieces = aligner.Align(L"یه", "ye");
    ASSERT_TRUE(pieces);
    EXPECT_EQ(*pieces, (Pieces {"ye", ""}));
}

TEST(UnitsOfWord, NamesUnitsAndGivesWordStartsTheirGlottalStop) {
    const struct {
        const wchar_t* word;
        Pieces pieces;
        std::vector<std::string> units;
    } cases[] = {
        {L"اسب", {"a", "s", "b"}, {"?a(627)", "s(633)", "b(628)"}},
        {L"اینجا", {"", "i", "n", "j", "A"}, {"?(627)", "i(6cc)", "n(646)", "j(62c)", "A(627)"}},
        {L"عمر", {"o", "m", "r"}, {"?o(639)", "m(645)", "r(631)"}},
        {L"خواهر", {"x", "", "A", "ha", "r"}, {"x(62e)", "-(648)", "A(627)", "ha(647)", "r(631)"}},
        {L"مؤمن", {"mo", "?", "me", "n"}, {"mo(645)", "me(645)", "n(646)"}},
        {L"آب‌ها", {"A", "b", "", "h", "A"}, {"A(622)", "b(628)", ".(200c)", "h(647)", "A(627)"}},
        {L"كيى", {"ke", "y", "A"}, {"ke(6a9)", "y(6cc)", "A(6cc)"}}, // Arabic forms in their groups
    };
    for (const auto& c : cases) EXPECT_EQ(UnitsOfWord(c.word, c.pieces), c.units);
}

TEST(TrainingSet, GroupsRankTheirUnitsAndRequiredUnitsGetTheFloor) {
    CTrainingSet set;
    set.AddWord(L"بب", {"ba", "b"});
    set.AddWord(L"ب", {"ba"});
    set.AddRequiredUnits();
    const auto groups = set.Groups();
    ASSERT_EQ(groups.size(), static_cast<size_t>(kGroupCount));
    const auto& beh = groups[1];
    ASSERT_EQ(beh.size(), 4u); // ba, b, then the missing be and bo
    EXPECT_EQ(beh[0].unit, "ba(628)");
    EXPECT_EQ(beh[0].weight, 2);
    EXPECT_EQ(beh[1].unit, "b(628)");
    EXPECT_EQ(beh[2].weight, CTrainingSet::kFloorCount);
    // Every group now offers every required unit, each also a word of its own.
    for (int group = 1; group <= kGroupCount; ++group)
        for (const auto& unit : RequiredUnits(group)) {
            const auto& members = groups[group - 1];
            EXPECT_TRUE(std::any_of(members.begin(), members.end(), [&](const auto& m) { return m.unit == unit; }))
                << unit;
        }
    EXPECT_EQ(set.Sequences().size(), 2 + set.FloorUnits());
    EXPECT_EQ(set.Sequences().back().size(), 1u);
}

TEST(TrainingSet, HeldOutWordsAreSpreadOverTheList) {
    EXPECT_EQ(HeldOutPositions(10, 3), (std::vector<size_t> {1, 5, 8}));
    EXPECT_EQ(HeldOutPositions(3, 5), (std::vector<size_t> {0, 1, 2}));
    const auto positions = HeldOutPositions(331377, 2000);
    ASSERT_EQ(positions.size(), 2000u);
    EXPECT_TRUE(std::adjacent_find(positions.begin(), positions.end(), std::greater_equal<>()) == positions.end());
}

TEST(WordList, LeavesOutWhatTheModelCannotLearnFrom) {
    EXPECT_EQ(WhyLeftOut(L"Googleها"), LeftOutReason::LatinLetter);
    EXPECT_EQ(WhyLeftOut(L"کُتُب"), LeftOutReason::Diacritic);
    EXPECT_EQ(WhyLeftOut(L"خانهٔ"), LeftOutReason::Diacritic);
    EXPECT_EQ(WhyLeftOut(L"مدرسة"), LeftOutReason::TehMarbuta);
    EXPECT_EQ(WhyLeftOut(L"کتاب۲"), LeftOutReason::OtherCharacter);
    EXPECT_EQ(WhyLeftOut(L"کتاب‌ها"), std::nullopt);
}
