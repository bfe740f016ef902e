// The utterance structure the prosody models ask about: default stress, the
// tag features, sentences, clauses, phrases, break levels and the pitch time
// line, on words built as the copy of the word results leaves them.
#include <gtest/gtest.h>

#include "dravik/stages/prosody/breaks/break_prediction.h"
#include "dravik/stages/prosody/phones/phone_string_reader.h"
#include "dravik/stages/prosody/phones/syllabifier.h"
#include "dravik/stages/prosody/tree/data_tree.h"
#include "dravik/stages/prosody/tree/default_stress.h"
#include "dravik/stages/prosody/tree/tag_features.h"

namespace {

using namespace nsDSP;

CWord Word(std::wstring text, std::string tag, std::string phones, std::wstring wideTag = L"") {
    CWord w;
    w.text = std::move(text);
    w.tag = std::move(tag);
    w.phones = std::move(phones);
    w.wideTag = std::move(wideTag);
    PhoneStringToPhonemes(w.phones, w.phonemes, w.stressNumber);
    return w;
}

TEST(DefaultStress, FollowsTheTagAndTheVerbPrefixes) {
    const std::wstring zwnj(1, L'\u200C');
    CWord joined = Word(L"را", "Pp", "ra:");
    joined.joinsPrevious = 1;
    const struct {
        CWord word;
        int32_t stress;
        const char* why;
    } cases[] = {
        {Word(L"بر" + zwnj + L"گشتم", "V-i-1s", "bargas:tam"), 1, "preverb bar, written apart"},
        {Word(L"برپا" + zwnj + L"کردم", "V-i-1s", "barpa:kardam"), 2, "preverb barpa: comes before bar"},
        {Word(L"برگشتم", "V-i-1s", "bargas:tam"), 2, "joined: no preverb, person 1 at 4: last but one"},
        {Word(L"بخور", "V-m", "boxor"), 1, "imperative prefix"},
        {Word(L"در" + zwnj + L"آمد", "V-m", "dara:mad"), 2, "imperative after a preverb"},
        {Word(L"می" + zwnj + L"روم", "V-i-1s", "miravam"), 1, "mi written apart"},
        {Word(L"رفتم", "V-p-1s", "raftam"), 2, "past: the last syllable"},
        {Word(L"رفته", "V-s", "rafte"), 1, "s at 2"},
        {Word(L"کتاب", "Nc-s", "keta:b"), 2, "a noun: the last syllable"},
        {Word(L"کتابی", "Nc-s-n", "keta:bi"), 2, "n at 5: one before the last"},
        {Word(L"کتابش", "Nc-sg", "keta:bas:"), 2, "a g anywhere: one before the last"},
        {Word(L"کسی", "Pi", "kasi", L"نکره"), 1, "indefinite -i of a pronoun"},
        {Word(L"سیزده", "Mc", "sizdah"), 2, "a number"},
        {Word(L"سیزده", "Mc----n", "sizdah"), 1, "a number with n at 6"},
        {Word(L"۱۳", "X", "sizdah", L"#"), 2, "a number by its second text"},
        {joined, -1, "a joined word"},
        {Word(L"اوه", "I", "?uh"), 1, "interjection"},
        {Word(L"hello", "", "helo"), -1, "no tag"},
        {Word(L"؟", "[S]", "_"), -1, "a marker"},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultStress(c.word), c.stress) << c.why;
    EXPECT_EQ(CountVowelLetters("?ow^ja:Aeiu"), 6); // the w of ow and the colon count nothing
}

TEST(ApplyTagFeatures, ReadsCodeGroupAndAttributesAtTheirPositions) {
    const struct {
        const char* tag;
        int16_t code;
        int16_t group;
        std::array<int16_t, 7> attributes;
    } cases[] = {
        {"N", 1, 1, {0, 0, 0, 0, 0, 0, 0}},
        {"[S]", 22, 6, {-1, -1, -1, -1, -1, -1, -1}},
        {"[C]", 21, 6, {-1, -1, -1, -1, -1, -1, -1}},
        {"[X]", -1, 6, {-1, -1, -1, -1, -1, -1, -1}},
        {"Y", 10, -1, {-1, -1, -1, -1, -1, -1, -1}},
        {"Vmip1s--y-n-----y", 2, 2, {21, 1, 3, 4, 1, 2, 1}},
        {"Nc-s", 1, 1, {11, 1, 0, 0, 0, 0, 0}},
        // A '-' written into the tag is a character, not an empty position.
        {"N-", 1, 1, {0, 0, 0, 0, 0, 0, 0}},
        {"Sp", 7, 3, {71, 0, 0, 0, 0, 0, 0}},
        {"Q", -1, -1, {-1, -1, -1, -1, -1, -1, -1}},
        {" ", -1, -1, {-1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        CWord w = Word(L"w", c.tag, "");
        ApplyTagFeatures(w);
        EXPECT_EQ(w.posCode, c.code) << c.tag;
        EXPECT_EQ(w.posGroup, c.group) << c.tag;
        EXPECT_EQ(w.tagAttributes, c.attributes) << c.tag;
    }
}

TEST(BreakLevels, TheWordBeforeAMarkerCarriesItsBoundary) {
    const struct {
        std::vector<int16_t> codes;
        std::vector<int16_t> levels;
    } cases[] = {
        {{1}, {3}},
        {{1, 1, 22}, {-1, 3, 3}},
        {{1, 21, 1}, {2, -1, 3}},
        // Marker words in a row are one boundary, the strongest of them.
        {{1, 23, 22, 1}, {3, 3, -1, 3}},
        {{1, 21, 23, 1}, {2, 2, -1, 3}},
        {{1, 21, 22, 23, 1, 23}, {3, 3, 2, -1, 2, 3}},
        {{1, -1, 1}, {-1, -1, 3}},
    };
    for (const auto& c : cases) {
        CWordList words(c.codes.size());
        for (size_t i = 0; i < words.size(); ++i) {
            words[i].posCode = c.codes[i];
            words[i].breakLevel = 0;
        }
        CBreakPrediction().SetBreakLevels(words);
        std::vector<int16_t> levels;
        for (const CWord& w : words) levels.push_back(w.breakLevel);
        EXPECT_EQ(levels, c.levels);
    }
}

TEST(DataTree, BuildsSentencesClausesAndPhrasesOfACraftedSentence) {
    CProsodySettings settings;
    CDataTree tree(&settings);
    tree.words = {
        Word(L"«", "[P]", ""), // leading punctuation: in no sentence
        Word(L"من", "Pp--1s", "man"), Word(L"کتاب", "Nc-s", "keta:b"), Word(L"خریدم", "V-p-1s", "xaridam"),
        Word(L"،", "[C]", "_"),       Word(L"چرا", "R", "cera:"),      Word(L"رفتی", "V-p-2s", "rafti"),
        Word(L"؟", "[S]", "_"),
    };
    tree.Build();

    std::vector<int32_t> stress;
    std::vector<int16_t> sentence;
    std::vector<int16_t> clause;
    std::vector<size_t> syllables;
    for (const CWord& w : tree.words) {
        stress.push_back(w.stressNumber);
        sentence.push_back(w.sentence);
        clause.push_back(w.clause);
        syllables.push_back(w.syllables.size());
    }
    EXPECT_EQ(stress, (std::vector<int32_t> {-1, 1, 2, 3, -1, 2, 2, -1}));
    EXPECT_EQ(syllables, (std::vector<size_t> {0, 1, 2, 3, 0, 2, 2, 0}));
    EXPECT_EQ(tree.words[2].syllables[1].stressed, 1);

    ASSERT_EQ(tree.sentences.size(), 1u);
    EXPECT_EQ(tree.sentences[0].firstWord, 1);
    EXPECT_EQ(tree.sentences[0].wordCount, 7);
    EXPECT_EQ(tree.sentences[0].type, 1); // ends in U+061F
    EXPECT_EQ(sentence, (std::vector<int16_t> {-1, 0, 0, 0, 0, 0, 0, 0}));

    // The clause after the verb closes before the comma, and the next opens
    // at the first Persian real word after it.
    ASSERT_EQ(tree.clauses.size(), 2u);
    EXPECT_EQ(clause, (std::vector<int16_t> {-1, 0, 0, 0, -1, 1, 1, 1}));
    const struct {
        int32_t first, count;
        int16_t real, syllables, stressed;
    } clauses[] = {{1, 3, 3, 6, 3}, {5, 3, 2, 4, 2}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(tree.clauses[i].firstWord, clauses[i].first) << i;
        EXPECT_EQ(tree.clauses[i].wordCount, clauses[i].count) << i;
        EXPECT_EQ(tree.clauses[i].realWordTotal, clauses[i].real) << i;
        EXPECT_EQ(tree.clauses[i].syllableTotal, clauses[i].syllables) << i;
        EXPECT_EQ(tree.clauses[i].stressedWordTotal, clauses[i].stressed) << i;
    }

    CBreakPrediction().SetBreakLevels(tree.words);
    tree.BuildPhrases();
    std::vector<int16_t> levels;
    std::vector<int16_t> phrase;
    for (const CWord& w : tree.words) {
        levels.push_back(w.breakLevel);
        phrase.push_back(w.phrase);
    }
    EXPECT_EQ(levels, (std::vector<int16_t> {-1, -1, -1, 2, -1, -1, 3, 3}));
    // The first phrase starts at word 0; the comma opens none; the final mark
    // ends a phrase of its own.
    EXPECT_EQ(phrase, (std::vector<int16_t> {0, 0, 0, 0, -1, 1, 1, 2}));
    ASSERT_EQ(tree.phrases.size(), 3u);
    const struct {
        int32_t first, count;
        int16_t real, syllables, stressed;
    } phrases[] = {{0, 4, 3, 6, 3}, {5, 2, 2, 4, 2}, {7, 1, 0, 0, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tree.phrases[i].firstWord, phrases[i].first) << i;
        EXPECT_EQ(tree.phrases[i].wordCount, phrases[i].count) << i;
        EXPECT_EQ(tree.phrases[i].realWordTotal, phrases[i].real) << i;
        EXPECT_EQ(tree.phrases[i].syllableTotal, phrases[i].syllables) << i;
        EXPECT_EQ(tree.phrases[i].stressedWordTotal, phrases[i].stressed) << i;
    }
}

TEST(DataTree, AVerbBeforeASentenceEndLeavesNoEmptyClauseAndAStatementIsType2) {
    CProsodySettings settings;
    CDataTree tree(&settings);
    tree.words = {
        Word(L"رفتم", "V-p-1s", "raftam"), Word(L".", "[S]", "_"), Word(L"کتاب", "Nc-s", "keta:b"),
        Word(L"خوب", "Aj", "xub"),         Word(L"!", "[P]", "_"),
    };
    tree.Build();
    ASSERT_EQ(tree.sentences.size(), 2u);
    EXPECT_EQ(tree.sentences[0].type, 2);
    EXPECT_EQ(tree.sentences[1].firstWord, 2);
    EXPECT_EQ(tree.sentences[1].wordCount, 3); // ended by the last word
    ASSERT_EQ(tree.clauses.size(), 2u);
    EXPECT_EQ(tree.clauses[1].firstWord, 2);
    EXPECT_EQ(tree.clauses[1].wordCount, 3);
}

TEST(DataTree, PitchTargetsFollowTheSyllableDurationsAndBreaks) {
    CProsodySettings settings;
    settings.break1_interword = 30;
    settings.break2_intersentence = 200;
    settings.break3_endofsentence = 300;
    CDataTree tree(&settings);
    auto word = [](const char* phones, std::vector<int16_t> durations, std::vector<int32_t> kinds, int16_t level) {
        CWord w = Word(L"w", "N", phones);
        Syllabify(w.syllables, w.phonemes, w.stressNumber);
        for (size_t k = 0; k < durations.size(); ++k) w.phonemes[k].duration = durations[k];
        for (size_t k = 0; k < kinds.size(); ++k) w.syllables[k].target = kinds[k];
        w.breakLevel = level;
        return w;
    };
    tree.words = {
        word("ba", {50, 100}, {1}, -1),
        word("ketab", {60, 80, 70, 120, 50}, {TargetType::kNone, 2}, 2),
        word("dar", {40, 90, 60}, {2}, 3),
        word("_", {0}, {}, 3),
    };
    tree.BuildPitchTargets();
    const struct {
        int32_t word, syllable, type;
        float start, end;
        uint16_t duration, onset, coda;
    } expected[] =
        {
            {-1, -1, 3, 0.0f, 0.3f, 300, 0, 0}, // the leading pause
            {0, 0, 1, 0.3f, 0.45f, 150, 50, 0},
            {1, 1, 2, 0.59f, 0.83f, 240, 70, 50}, // the first syllable of ketab has none
            {-1, -1, 4, 0.83f, 0.83f, 0, 0, 0},
            {-1, -1, 3, 0.83f, 1.03f, 200, 0, 0},
            {2, 0, 2, 1.03f, 1.22f, 190, 40, 60},
            {-1, -1, 4, 1.22f, 1.22f, 0, 0, 0}, // no pause, and no second boundary, at the end
        };
    ASSERT_EQ(tree.pitchTargets.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const F0Target& t = tree.pitchTargets[i];
        EXPECT_EQ(t.m_nWord, expected[i].word) << i;
        EXPECT_EQ(t.m_nSyllable, expected[i].syllable) << i;
        EXPECT_EQ(t.m_nType, expected[i].type) << i;
        EXPECT_NEAR(t.m_fPosStart, expected[i].start, 1e-5) << i;
        EXPECT_NEAR(t.m_fPosEnd, expected[i].end, 1e-5) << i;
        EXPECT_EQ(t.m_nDuration, expected[i].duration) << i;
        EXPECT_EQ(t.m_nOnset, expected[i].onset) << i;
        EXPECT_EQ(t.m_nCoda, expected[i].coda) << i;
        EXPECT_EQ(t.m_fSpan, 0.0f);
    }
    EXPECT_EQ(tree.words[0].syllables[0].target, 1);
    EXPECT_EQ(tree.words[1].syllables[0].target, TargetType::kNone);
    EXPECT_EQ(tree.words[1].syllables[1].target, 2);
    EXPECT_EQ(tree.words[2].syllables[0].target, 5);

    tree.words.clear();
    tree.BuildPitchTargets();
    EXPECT_TRUE(tree.pitchTargets.empty());
}

} // namespace
