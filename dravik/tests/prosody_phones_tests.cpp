#include <gtest/gtest.h>

#include "dravik/stages/prosody/phones/espeak_names.h"
#include "dravik/stages/prosody/phones/phone_string_reader.h"
#include "dravik/stages/prosody/phones/phone_table.h"
#include "dravik/stages/prosody/phones/syllabifier.h"

namespace {

using namespace nsDSP;

std::string Symbols(const CPhonemeList& list) {
    std::string out;
    for (const CPhoneme& p : list) out += std::string(out.empty() ? "" : " ") + p.symbol;
    return out;
}

TEST(PhoneTable, HasThePhonesInTheirFixedOrderWithTheirClasses) {
    const std::string codes = "_?aAbcdefgGhijkKlmnowpqrsStuvxyzZ";
    ASSERT_EQ(codes.size(), kPhoneCount);
    for (size_t i = 0; i < kPhoneCount; ++i) {
        EXPECT_EQ(PhoneTable()[i].code, codes[i]);
        EXPECT_EQ(PhoneIndexOf(codes[i]), static_cast<int16_t>(i));
    }
    // A byte that is no phone code, a high byte included, is the pause.
    for (char c : {'#', '3', '^', ':', '\xC3'}) EXPECT_EQ(LookupPhone(c).phoneIndex, 0) << c;
    const CPhoneme longA = LookupPhone('A');
    EXPECT_STREQ(longA.symbol, "a:");
    EXPECT_EQ(longA.manner, 2);
    EXPECT_TRUE(IsVowel(longA));
    EXPECT_EQ(longA.duration, 0);
    EXPECT_EQ(longA.pitch[0], -1);
    EXPECT_EQ(longA.syllable, -1);
    EXPECT_FALSE(IsVowel(LookupPhone('y')));
    EXPECT_STREQ(LookupPhone('K').symbol, "c");
    EXPECT_STREQ(LookupPhone('c').symbol, "c:");

    const struct {
        const char* symbol;
        int32_t id;
    } ids[] = {
        {"a:", 2}, {"a", 1}, {"ow", 3}, {"o", 4}, {"u", 5}, {"i", 6}, {"e", 7}, {"b", -1}, {"a::", -1}, {"", -1},
    };
    for (const auto& c : ids) EXPECT_EQ(VowelIdentity(c.symbol), c.id) << c.symbol;
}

TEST(PhoneStringToPhonemes, ReadsTheNotationAndItsStressMark) {
    const struct {
        const char* phones;
        const char* symbols;
        int32_t stress;
    } cases[] = {
        {"ba:^b", "b a: b", 1},
        {"keta:b^", "k e t a: b", 2},
        {"ketA:b^", "k e t a: b", 2}, // the upper-case code reads the same
        {"cow", "c ow", -1},          // c without a colon is the fronted k
        {"c:", "c:", -1},
        {"j:a:m", "j: a: m", -1},
        {"s:az:g:", "s: a z: g:", -1},
        {"a::", "a:", -1},        // a second colon adds nothing
        {"^ab", "_ a b", -1},     // a leading caret follows no phone
        {"s3t", "s _ t", -1},     // no phone code: a pause
        {"x^ab", "x a b", 0},     // before the first vowel
        {"ba^ba^", "b a b a", 2}, // the last caret counts
        {"ow^", "ow", 1},
        {"", "", -1},
    };
    for (const auto& c : cases) {
        CPhonemeList list;
        list.push_back(LookupPhone('z')); // emptied first
        int32_t stress = 99;
        PhoneStringToPhonemes(c.phones, list, stress);
        EXPECT_EQ(Symbols(list), c.symbols) << c.phones;
        EXPECT_EQ(stress, c.stress) << c.phones;
    }
}

TEST(Syllabify, CutsWordsAtTheConsonantBeforeEachVowel) {
    // Syllables as "first+count/position/nucleus" with "*" when stressed; then
    // each phoneme's syllable index.
    const struct {
        const char* phones;
        int32_t stress;
        const char* syllables;
        std::vector<int> of;
    } cases[] = {
        {"a", -1, "0+1/3/0", {0}},
        {"s", -1, "", {-1}},
        {"st", -1, "0+2/3/0", {0, 0}},
        {"keta:b", 2, "0+2/0/1 2+3/2/3*", {0, 0, 1, 1, 1}},
        {"keta:b", 1, "0+2/0/1* 2+3/2/3", {0, 0, 1, 1, 1}},
        {"ai", -1, "0+1/0/0 1+1/2/1", {0, 1}},
        {"strak", -1, "0+2/0/0 2+3/2/3", {0, 0, 1, 1, 1}}, // first vowel fourth
        {"barbaran", 3, "0+3/0/1 3+2/1/4 5+3/2/6*", {0, 0, 0, 1, 1, 2, 2, 2}},
        {"a_ka", -1, "0+1/0/0 2+2/2/3", {0, -1, 1, 1}}, // the pause belongs to none
        {"a_a", -1, "0+1/0/0 1+2/2/2", {0, 1, 1}},      // except right before a vowel
        {"ba_", -1, "0+2/0/1", {0, 0, -1}},             // a final pause belongs to none
        {"", -1, "", {}},
    };
    for (const auto& c : cases) {
        CPhonemeList phonemes;
        int32_t ignored = 0;
        PhoneStringToPhonemes(c.phones, phonemes, ignored);
        CSyllableList syllables;
        syllables.push_back(CSyllable {}); // emptied first
        Syllabify(syllables, phonemes, c.stress);
        std::string got;
        for (const CSyllable& s : syllables) {
            if (!got.empty()) got += ' ';
            got += std::to_string(s.firstPhoneme) + "+" + std::to_string(s.phonemeCount) + "/" +
                   std::to_string(s.position) + "/" + std::to_string(s.nucleus) + (s.stressed ? "*" : "");
            EXPECT_EQ(s.target, -1);
        }
        EXPECT_EQ(got, c.syllables) << c.phones;
        std::vector<int> of;
        for (const CPhoneme& p : phonemes) of.push_back(p.syllable);
        EXPECT_EQ(of, c.of) << c.phones;
    }
}

TEST(EspeakNames, OneNamePerPhoneWithTheAffricatesAsEspeakReadsThem) {
    const std::string codes = "_?aAbcdefgGhijkKlmnowpqrsStuvxyzZ";
    const char* expected[] = {"_", "?", "a", "A",  "b", "tS", "d", "e", "f", "g", "g", "h", "i", "dZ", "k", "k", "l",
                              "m", "n", "o", "ow", "p", "q",  "*", "s", "S", "t", "u", "v", "X", "j",  "z", "Z"};
    for (size_t i = 0; i < kPhoneCount; ++i) EXPECT_EQ(EspeakName(PhoneIndexOf(codes[i])), expected[i]) << codes[i];
    EXPECT_EQ(EspeakName(-1), "_");
    EXPECT_EQ(EspeakName(33), "_");
}

} // namespace
