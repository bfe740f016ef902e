// The treebank reader of word-frequency: written words from range lines, the
// held-out split, and the letter-word filter.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/word-frequency/surface_words.h"

namespace {

using WordFrequency::IsHeldOut;
using WordFrequency::IsLetterWord;
using WordFrequency::PersianLetters;
using WordFrequency::ReadSurfaceSentences;

const char* const kTwoSentences = "# sent_id = dev-s1\n"
                                  "# text = جهان عزادار ماتمش شد.\n"
                                  "1\tجهان\tجهان\tNOUN\t_\t_\t4\tnsubj\t_\t_\n"
                                  "2\tعزادار\tعزادار\tADJ\t_\t_\t4\txcomp\t_\t_\n"
                                  "3-4\tماتمش\t_\t_\t_\t_\t_\t_\t_\t_\n"
                                  "3\tماتم\tماتم\tNOUN\t_\t_\t2\tobl\t_\t_\n"
                                  "4\tش\tاو\tPRON\t_\t_\t3\tnmod\t_\t_\n"
                                  "5\tشد\tشد\tVERB\t_\t_\t0\troot\t_\tSpaceAfter=No\n"
                                  "5.1\tبود\tبود\tVERB\t_\t_\t_\t_\t_\t_\n"
                                  "6\t.\t.\tPUNCT\t_\t_\t5\tpunct\t_\t_\n"
                                  "\n"
                                  "# sent_id =  dev-s2 \r\n"
                                  "# text = کتاب\r\n"
                                  "1\tكتاب\tکتاب\tNOUN\t_\t_\t0\troot\t_\t_\r\n";

TEST(SurfaceWords, RangeLinesGiveTheWrittenWordAndTheirPartsAreSkipped) {
    std::vector<WordFrequency::SurfaceSentence> s = ReadSurfaceSentences(kTwoSentences, "two");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].sentId, "dev-s1");
    EXPECT_EQ(s[0].text, "جهان عزادار ماتمش شد.");
    EXPECT_EQ(s[0].words, (std::vector<std::string> {"جهان", "عزادار", "ماتمش", "شد", "."}));
    EXPECT_EQ(s[0].tags, (std::vector<std::string> {"NOUN", "ADJ", "NOUN", "VERB", "PUNCT"}));
    EXPECT_EQ(s[1].sentId, "dev-s2"); // blanks and CR trimmed
    EXPECT_EQ(s[1].words, std::vector<std::string> {"كتاب"});
}

TEST(SurfaceWords, BrokenInputNamesTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"# sent_id = x\n1\n", "x.conllu:2"},
        {"# sent_id = x\n1-2\tدیدمش\t_\n1\tدیدم\t_\n\n", "x.conllu:4"},
        {"# sent_id = x\n1-2\tدیدمش\t_\n1\tدیدم\t_\n3\tو\t_\n", "x.conllu:4"},
    };
    for (auto [text, where] : cases) {
        try {
            ReadSurfaceSentences(text, "x.conllu");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
}

TEST(HeldOutSplit, Fnv1aOfTheSentIdModulo100BelowFifteen) {
    // FNV-1a 32: "dev-s2" 2958086406 (6), "dev-s1" 2941308787 (87),
    // "train-s5" 3069124616 (16), "a" 3826002220 (20).
    EXPECT_TRUE(IsHeldOut("dev-s2"));
    EXPECT_TRUE(IsHeldOut(" dev-s2\t\r\n"));
    EXPECT_FALSE(IsHeldOut("dev-s1"));
    EXPECT_FALSE(IsHeldOut("train-s5"));
    EXPECT_FALSE(IsHeldOut("a"));
}

TEST(LetterWords, OnlyArabicScriptLettersMarksAndZwnj) {
    const std::pair<const char*, bool> cases[] = {
        {"کتاب", true},   {"کتاب\u200cها", true}, {"کِتاب", true}, {"مسئول", true},   {"همۀ", true}, {"۱۲", false},
        {"کتاب۲", false}, {"Google", false},      {"،", false},   {"\u200c", false}, {"", false},   {"ص", true},
    };
    for (auto [word, expected] : cases) EXPECT_EQ(IsLetterWord(word), expected) << word;
    EXPECT_EQ(PersianLetters("كيفى"), "کیفی");
}

} // namespace
