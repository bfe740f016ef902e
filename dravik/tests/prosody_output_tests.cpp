#include <gtest/gtest.h>

#include "dravik/shared/error/error.h"
#include "dravik/stages/prosody/duration/duration_statistics.h"
#include "dravik/stages/prosody/output/output_builder.h"
#include "dravik/stages/prosody/phones/phone_string_reader.h"
#include "dravik/stages/prosody/phones/syllabifier.h"
#include "dravik/stages/prosody/structures/copy_word_results.h"
#include "dravik/tests/prosody_test_words.h"

namespace {

using namespace nsDSP;
using prosody_test::Flat;
using prosody_test::MakeWords;
using prosody_test::PhonesOf;

class OutputBuilderTest : public ::testing::Test {
protected:
    // The built-in statistics: a 85, a: 115, b 60, e 80, i 95, k 70, t 65, u 110, x 90 ...
    void SetUp() override { SetPhoneStatistics(DefaultDurationStatistics()); }

    std::vector<std::string> Plain(CProcessText::WordList& words) {
        COutputBuilder::Store(words, builder.BuildPlainFormat(words));
        return PhonesOf(words);
    }
    std::vector<std::string> AltPhone(CProcessText::WordList& words) {
        COutputBuilder::Store(words, builder.BuildAltPhoneFormat(words));
        return PhonesOf(words);
    }

    CProsodySettings settings; // f0mean 120; breaks 60, 250, 400
    COutputBuilder builder {nullptr, &settings};
};

TEST_F(OutputBuilderTest, PlainLinesUseTableDurationsAndTheVoicesMeanPitch) {
    auto words = MakeWords({{L"کتاب", "Nc", "ketA:b^"}, {L"خوب", "Aj", "xub"}});
    EXPECT_EQ(Plain(words),
              (std::vector<std::string> {
                  Flat("_", 10) + Flat("k", 70) + Flat("e", 80) + Flat("t", 65) + Flat("a:", 115) + Flat("b", 60),
                  Flat("x", 90) + Flat("u", 110) + Flat("b", 60) + Flat("_", 400),
              }));

    settings.f0mean = 201.9; // its integer part
    words = MakeWords({{L"با", "P", "ba:"}});
    EXPECT_EQ(Plain(words)[0], Flat("_", 10, 201) + Flat("b", 60, 201) + Flat("a:", 115, 201) + Flat("_", 400, 201));
}

TEST_F(OutputBuilderTest, PlainLinesPutGlidesBetweenVowelsAcrossWords) {
    auto words = MakeWords({
        {L"علی", "N", "ali"}, // after the opening pause: glottal onset
        {L"او", "N", "u"},    // after i: y
        {L"و", "C", "o"},     // after u: v
        {L"ا", "N", "a"},     // after o: v
        {L"ا", "N", "a"},     // after a: glottal stop
        {L"نی", "N", "ni"},   // after a consonant: nothing
    });
    EXPECT_EQ(Plain(words), (std::vector<std::string> {
                                Flat("_", 10) + Flat("?", 50) + Flat("a", 85) + Flat("l", 55) + Flat("i", 95),
                                Flat("y", 72) + Flat("u", 110),
                                Flat("v", 51) + Flat("o", 90),
                                Flat("v", 51) + Flat("a", 85),
                                Flat("?", 50) + Flat("a", 85),
                                Flat("n", 60) + Flat("i", 95) + Flat("_", 400),
                            }));
}

TEST_F(OutputBuilderTest, PlainLinesJoinBoundPartsAndPlacePauses) {
    auto words = MakeWords({
        {L"کتاب", "Nc", "keta:b"},
        {L"ها", "!Nc", "ha:"}, // spoken in the line of the word before
        {L"،", "[P]", "_"},
        {L"بی", "N", "bi"},
        {L".", "[S]", "_"},
        {L"hello", "@", "hello", 1033}, // another language keeps its phones
    });
    EXPECT_EQ(Plain(words), (std::vector<std::string> {
                                Flat("_", 10) + Flat("k", 70) + Flat("e", 80) + Flat("t", 65) + Flat("a:", 115) +
                                    Flat("b", 60) + Flat("h", 60) + Flat("a:", 115),
                                "",
                                Flat("_", 250),
                                Flat("b", 60) + Flat("i", 95),
                                Flat("_", 400), // the pause word closes the sentence; no second pause
                                "hello",
                            }));

    // A vowel after a pause word gets the glottal onset, not a glide from the
    // vowel before the pause; a pause inside a word lasts break1.
    words = MakeWords({{L"بی", "N", "bi"}, {L"،", "[C]", "_"}, {L"آب", "N", "a:b"}, {L"با", "N", "ba_"}});
    EXPECT_EQ(Plain(words), (std::vector<std::string> {
                                Flat("_", 10) + Flat("b", 60) + Flat("i", 95), Flat("_", 250),
                                Flat("?", 50) + Flat("a:", 115) + Flat("b", 60),
                                Flat("b", 60) + Flat("a", 85) + Flat("_", 60), // ends in _: no closing pause
                            }));
}

TEST_F(OutputBuilderTest, PlainLinesSurviveEmptyAndReadinglessSentences) {
    CProcessText::WordList none;
    EXPECT_TRUE(builder.BuildPlainFormat(none).empty());
    EXPECT_TRUE(builder.BuildAltPhoneFormat(none).empty());

    auto words = MakeWords({{L"الف", "N", "alef"}, {L"ب", "N", "be"}});
    words[1]->RemoveGroup(0);
    EXPECT_EQ(Plain(words), (std::vector<std::string> {
                                Flat("_", 10) + Flat("?", 50) + Flat("a", 85) + Flat("l", 55) + Flat("e", 80) +
                                    Flat("f", 85) + Flat("_", 400),
                                "-",
                            }));
    words = MakeWords({{L"ب", "N", "be"}});
    words[0]->RemoveGroup(0);
    EXPECT_EQ(Plain(words), (std::vector<std::string> {"-"}));

    // Words nothing was found for say nothing; the pauses go with the others.
    words = MakeWords({{L"؟", "N", ""}, {L"با", "P", "ba"}, {L"؟", "N", ""}});
    EXPECT_EQ(Plain(words),
              (std::vector<std::string> {"", Flat("_", 10) + Flat("b", 60) + Flat("a", 85) + Flat("_", 400), ""}));
    words = MakeWords({{L"؟", "N", ""}});
    EXPECT_EQ(Plain(words), (std::vector<std::string> {""}));
}

TEST_F(OutputBuilderTest, EspeakFormUsesTheNameTableAndStressesTheVowel) {
    const struct {
        const char* phones;
        const char* form;
    } cases[] = {
        {"keta:b^", "ket'Ab"},
        {"c:a:y^", "tS'Aj"},
        {"j:a:n^", "dZ'An"},
        {"s:ir^", "S'i*"},
        {"z:a^le", "Z'ale"},
        {"g:ol^", "g'ol"},
        {"cow", "kow"},
        {"xub", "Xub"},
        {"?ab", "?ab"},
        {"ba_ba", "ba_ba"},
        {"x^ab", "Xab"}, // a mark before any vowel stresses nothing
        {"_", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto words = MakeWords({{L"w", "N", c.phones}, {L"hi", "@", "hai", 1033}});
        EXPECT_EQ(AltPhone(words), (std::vector<std::string> {c.form, "hai"})) << c.phones;
    }
}

// Words as the prediction steps leave them: phonemes with durations and pitch.
CWord Predicted(const char* phones, std::vector<std::array<int, 4>> values, int16_t breakLevel = -1) {
    CWord w;
    w.phones = phones;
    PhoneStringToPhonemes(w.phones, w.phonemes, w.stressNumber);
    for (size_t i = 0; i < w.phonemes.size() && i < values.size(); ++i) {
        w.phonemes[i].duration = static_cast<int16_t>(values[i][0]);
        for (int k = 0; k < 3; ++k) w.phonemes[i].pitch[k] = static_cast<int16_t>(values[i][k + 1]);
    }
    Syllabify(w.syllables, w.phonemes, w.stressNumber);
    w.breakLevel = breakLevel;
    return w;
}

TEST_F(OutputBuilderTest, MbrolaLinesCarryPredictedDurationsAndPitchPoints) {
    auto results = MakeWords({{L"اب", "N", "ab"}, {L"ای", "N", "e_i"}, {L"go", "@", "go", 1033}, {L"ان", "N", "on"}});
    CWordList words;
    words.push_back(Predicted("ab", {{90, 130, 140, 150}, {60, 140, -1, 150}}));
    words.push_back(Predicted("e_i", {{80, -1, 150, 160}, {0, -1, -1, -1}, {95, 130, 135, -1}}, 3));
    words.push_back(Predicted("go", {{50, 100, 100, 100}, {50, 100, 100, 100}}));
    words.back().language = 1033;
    words.push_back(Predicted("on", {{90, 110, -1, -1}, {60, 0, -1, -1}}, 2));
    COutputBuilder::Store(results, builder.BuildMBROLAFormat(words, results));
    EXPECT_EQ(PhonesOf(results),
              (std::vector<std::string> {
                  Flat("?", 40) + "a 90 15 130 50 140 85 150 \r\nb 60 15 140 \r\n",
                  // no onset after a consonant; p1 -1 is flat; a pause is break1 long
                  Flat("e", 80) + Flat("_", 60) + Flat("?", 40) + "i 95 15 130 50 135 \r\n" + Flat("_", 400),
                  "go",
                  // after a break: onset even across the English word
                  Flat("?", 40) + "o 90 15 110 \r\n" + Flat("n", 60) + Flat("_", 250),
              }));

    words.pop_back();
    try {
        builder.BuildMBROLAFormat(words, results);
        ADD_FAILURE() << "no error";
    } catch (const Dravik::CError& error) {
        const std::string text = error.what();
        EXPECT_EQ(text, "COutputBuilder::BuildMBROLAFormat error:(int)pMainWordsResult->GetCount() != "
                        "(int)pWordList->size()");
    }
}

TEST_F(OutputBuilderTest, EspeakProsodyFormMarksStressAndLongVowels) {
    auto results = MakeWords({{L"کتاب", "N", "keta:b^"},
                              {L"با", "N", "ba_"},
                              {L"نو", "N", "now^"},
                              {L"،", "[P]", "_"},
                              {L"x", "@", "x", 1033}});
    CWordList words;
    // a: is 115 +- 30: 150 is long; e is 80 +- 25: 100 is not.
    words.push_back(Predicted("keta:b^", {{70}, {100}, {65}, {150}, {60}}));
    words.push_back(Predicted("ba_", {{60}, {200}, {0}})); // the final pause is in no syllable
    words.push_back(Predicted("now^", {{60}, {200}}));     // the diphthong's mark follows its o
    words.push_back(Predicted("_", {{0}}));
    words.push_back(Predicted("x", {{0}}));
    words.back().language = 1033;
    COutputBuilder::Store(results, builder.BuildAltProsodyFormat(words, results));
    EXPECT_EQ(PhonesOf(results), (std::vector<std::string> {"ket'A:b", "ba:", "n'o:w", "", "x"}));

    words.pop_back();
    EXPECT_THROW(builder.BuildAltProsodyFormat(words, results), Dravik::CError);
}

} // namespace
