#include <gtest/gtest.h>

#include "dravik/stages/prosody/structures/clause.h"
#include "dravik/stages/prosody/structures/copy_word_results.h"
#include "dravik/stages/prosody/structures/phrase.h"
#include "dravik/stages/prosody/structures/sentence.h"
#include "dravik/tests/prosody_test_words.h"

namespace {

using namespace nsDSP;
using prosody_test::MakeWords;

TEST(CopyWordResults, TakesTheFirstReadingAndStripsTheLeadingMark) {
    auto results = MakeWords({
        {L"کتاب", "!Nc", "keta:b^"},
        {L"را", "@Nc", "ra:"},
        {L"هم", "!", ""},
        {L"book", "N", "buk", 1033},
        {L"و", "", "va"},
    });
    results[4]->SetSecondText(0, 0, L"Unknown");
    CWordList words;
    ASSERT_TRUE(CopyWordResults(results, words));
    ASSERT_EQ(words.size(), 5u);

    const struct {
        std::string tag;
        int joins;
        const char* phones;
        int32_t stress;
        size_t phonemes;
        int16_t lang;
    } expected[] = {
        {"Nc", 1, "keta:b^", 2, 5, 1065}, {"Nc", 0, "ra:", -1, 2, 1065}, {"!", 0, "", -1, 0, 1065},
        {"N", 0, "buk", -1, 3, 1033},     {"", 0, "va", -1, 2, 1065},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(words[i].tag, expected[i].tag) << i;
        EXPECT_EQ(words[i].joinsPrevious, expected[i].joins) << i;
        EXPECT_EQ(words[i].phones, expected[i].phones) << i;
        EXPECT_EQ(words[i].stressNumber, expected[i].stress) << i;
        EXPECT_EQ(words[i].phonemes.size(), expected[i].phonemes) << i;
        EXPECT_EQ(words[i].language, expected[i].lang) << i;
        EXPECT_EQ(words[i].text, results[i]->GetText());
        // Set later by the data tree and the break step.
        EXPECT_EQ(words[i].breakLevel, -1);
        EXPECT_EQ(words[i].sentence, -1);
        EXPECT_TRUE(words[i].syllables.empty());
    }
    EXPECT_EQ(words[4].wideTag, L"Unknown");
}

TEST(CopyWordResults, AWordWithoutAReadingBecomesAnEmptyWord) {
    auto results = MakeWords({{L"الف", "Nc", "alef"}, {L"ب", "Nc", "be"}});
    results[0]->RemoveGroup(0);
    CWordList words;
    CopyWordResults(results, words);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, L"الف");
    EXPECT_TRUE(words[0].tag.empty());
    EXPECT_TRUE(words[0].phones.empty());
    EXPECT_TRUE(words[0].phonemes.empty());
    EXPECT_EQ(words[0].stressNumber, -1);
    EXPECT_EQ(words[1].phones, "be");
}

TEST(ProsodicStructures, StartWithTheirDocumentedValuesAndCopyWhole) {
    CWord word;
    EXPECT_EQ(word.language, 1065);
    EXPECT_EQ(word.posCode, -1);
    EXPECT_EQ(word.tagAttributes[6], -1);
    word.phonemes.resize(2);
    word.syllables.resize(1);
    CWord copy = word;
    copy.phonemes[0].duration = 5;
    EXPECT_EQ(word.phonemes[0].duration, 0); // copied element by element
    EXPECT_EQ(copy.syllables.size(), 1u);

    EXPECT_EQ(CSentence {}.type, 2);
    EXPECT_EQ(CSentence {}.firstWord, -1);
    EXPECT_EQ(CClause {}.cursorWord, -1);
    EXPECT_EQ(CClause {}.cursorWords, 0);
    EXPECT_EQ(CPPhrase {}.cursorWords, 1);
    EXPECT_EQ(CPPhrase {}.cursorSyllable, -1);
}

TEST(ProsodicStructures, AWordOutsideEverySentenceHasNoSentence) {
    CSentenceList sentences(2);
    sentences[1].firstWord = 3;
    CWord word;
    for (int16_t index : {-1, 2, 300}) {
        word.sentence = index;
        EXPECT_EQ(SentenceOf(sentences, word), nullptr) << index;
    }
    word.sentence = 1;
    ASSERT_NE(SentenceOf(sentences, word), nullptr);
    EXPECT_EQ(SentenceOf(sentences, word)->firstWord, 3);
    EXPECT_EQ(SentenceOf(CSentenceList {}, word), nullptr);
}

} // namespace
