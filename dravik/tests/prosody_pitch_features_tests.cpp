// The context features of the pitch trees: the running counts of phrases
// and clauses, the steps to neighbouring syllables, and every feature of
// every target of a two-phrase question against a table worked out by hand,
// with each tree's answer fed back before the next is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dravik/shared/logger/logger.h"
#include "dravik/stages/prosody/driver/process_dsp.h"
#include "dravik/stages/prosody/phones/phone_string_reader.h"
#include "dravik/stages/prosody/phones/syllabifier.h"
#include "dravik/stages/prosody/pitch/f0_prediction.h"
#include "dravik/tests/prosody_test_voice.h"
#include "dravik/tests/prosody_test_words.h"
#include "testing/scratch_dir.h"

namespace {

using namespace nsDSP;

// A real word (a noun) of these phones, cut into syllables.
CWord NounOf(const std::string& phones) {
    CWord word;
    word.phones = phones;
    word.posCode = 1;
    PhoneStringToPhonemes(phones, word.phonemes, word.stressNumber);
    Syllabify(word.syllables, word.phonemes, word.stressNumber);
    return word;
}

TEST(PitchCursor, WordsAndStressedSyllablesCountedAsTargetsReachThem) {
    // Two real words: the first of three syllables stressed on the third, the
    // second of two stressed on the second, or on the first.
    const struct {
        const char* second;
        std::vector<int32_t> words, stressed;
    } cases[] = {
        {"keta:b^", {1, 1, 1, 2, 2}, {0, 0, 1, 0, 1}},
        {"ke^ta:b", {1, 1, 1, 2, 2}, {0, 0, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        CWordList words {NounOf("barada:r^"), NounOf(c.second)};
        CPPhrase phrase;
        phrase.wordCount = 2;
        std::vector<int32_t> counted, stressed;
        const std::pair<int32_t, int32_t> visits[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
        for (auto [w, s] : visits) {
            phrase.AdvanceCursor(words, w, s);
            counted.push_back(phrase.cursorWords);
            stressed.push_back(phrase.cursorStressed);
        }
        EXPECT_EQ(counted, c.words) << c.second;
        EXPECT_EQ(stressed, c.stressed) << c.second;
        phrase.AdvanceCursor(words, 1, 1); // the same target again changes nothing
        EXPECT_EQ(phrase.cursorStressed, c.stressed.back());
    }

    // A clause counts its real words up to a word; a mark is no real word.
    CWordList words {NounOf("barada:r^"), NounOf("_"), NounOf("keta:b^"), NounOf("xu^b")};
    words[1].posCode = 21;
    words[3].stressNumber = -1;
    CClause clause;
    clause.firstWord = 0;
    clause.wordCount = 4;
    clause.realWordTotal = 3;
    clause.syllableTotal = 6;
    clause.stressedWordTotal = 2;
    int32_t n = 0, syllables = 0, stressed = 0;
    clause.CountUpTo(2, words, n, syllables, stressed);
    EXPECT_EQ(std::vector<int32_t>({n, syllables, stressed}), std::vector<int32_t>({2, 5, 2}));
    clause.CountRemaining(n, syllables, stressed);
    EXPECT_EQ(std::vector<int32_t>({n, syllables, stressed}), std::vector<int32_t>({1, 1, 0}));
    clause.CountUpTo(3, words, n, syllables, stressed);
    EXPECT_EQ(std::vector<int32_t>({n, syllables, stressed}), std::vector<int32_t>({3, 6, 2}));
}

TEST(PitchCursor, NeighbourStepsStayInsideThePhrase) {
    // "ba" "ketab" | "_" (no syllable) "ru"; a break after the second word.
    CWordList words {NounOf("ba"), NounOf("keta:b"), NounOf("_"), NounOf("ru")};
    words[1].breakLevel = 2;
    const struct {
        bool next;
        int32_t w, s;
        bool moved;
        int32_t toW, toS;
    } cases[] = {
        {false, 1, 1, true, 1, 0},    {false, 1, 0, true, 0, 0},
        {false, 0, 0, false, 0, 0},   {false, 3, 0, false, 3, 0}, // the word before has no syllable
        {false, 1, -1, false, 1, -1}, {true, 0, 0, true, 1, 0},
        {true, 1, 0, true, 1, 1},     {true, 1, 1, false, 1, 1}, // the break
        {true, 3, 0, false, 3, 0},                               // the utterance's last word
        {true, 0, -1, false, 0, -1},
    };
    for (const auto& c : cases) {
        int32_t w = c.w, s = c.s;
        const bool moved = c.next ? NextSyllableInPhrase(words, s, w) : PrevSyllableInPhrase(words, s, w);
        EXPECT_EQ(moved, c.moved) << c.next << " from " << c.w << "," << c.s;
        EXPECT_EQ(std::pair(w, s), std::pair(c.toW, c.toS)) << c.next << " from " << c.w << "," << c.s;
    }
}

std::filesystem::path Golden() {
    return std::filesystem::path(KELMORO_SOURCE_DIR) / "dravik/tests/fixture/pitch-golden";
}

std::vector<prosody_test::Word> GoldenWords() {
    std::vector<prosody_test::Word> words;
    std::ifstream in(Golden() / "words.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string text, tag, phones;
        std::getline(fields, text, '\t');
        std::getline(fields, tag, '\t');
        std::getline(fields, phones, '\t');
        words.push_back({kel::text::Utf8ToWide(text), tag, phones});
    }
    return words;
}

struct Vector {
    std::vector<int32_t> integers;
    std::vector<double> reals;
};

class PitchFeatures : public ::testing::Test {
protected:
    void SetUp() override {
        logger.InitLogger();
        prosody_test::WriteTestVoice(dir.Path() / "voice");
    }
    // The features of every target, by index, as the pitch step saw them
    // once the target's five trees had answered.
    std::map<size_t, Vector> Run(const std::vector<prosody_test::Word>& words) {
        CProcessDSP dsp({dir.Folder(), dir.Folder() + L"voice"}, &logger, 0, true);
        std::map<size_t, Vector> seen;
        dsp.PitchModel()->observer = [&](const CDataTree& tree, size_t n, const PitchIntegers& i, const PitchReals& r) {
            seen[n] = {std::vector<int32_t>(i.begin(), i.end()), std::vector<double>(r.begin(), r.end())};
            targets = tree.pitchTargets;
        };
        auto results = prosody_test::MakeWords(words);
        dsp.Process(results, 1);
        return seen;
    }

    kel::testing::ScratchDir dir {"pitch-features"};
    CLogger logger {dir.File("log.txt")};
    std::vector<F0Target> targets;
};

TEST_F(PitchFeatures, EveryTargetOfATwoPhraseQuestionAsWorkedOutByHand) {
    const std::map<size_t, Vector> seen = Run(GoldenWords());
    std::ifstream in(Golden() / "vectors.tsv");
    size_t rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::vector<std::string> tokens;
        for (std::string t; fields >> t;)
            if (t != "|") tokens.push_back(t);
        ASSERT_EQ(tokens.size(), 3 + kPitchIntegerCount + kPitchRealCount) << line;
        const size_t n = std::stoul(tokens[0]);
        ++rows;
        ASSERT_TRUE(seen.count(n)) << "target " << n << " was not predicted";
        EXPECT_EQ(targets[n].m_nWord, std::stoi(tokens[1]));
        EXPECT_EQ(targets[n].m_nSyllable, std::stoi(tokens[2]));
        const Vector& got = seen.at(n);
        for (size_t k = 0; k < kPitchIntegerCount; ++k)
            EXPECT_EQ(got.integers[k], std::stoi(tokens[3 + k])) << "target " << n << " I" << k;
        for (size_t k = 0; k < kPitchRealCount; ++k)
            EXPECT_NEAR(got.reals[k], std::stod(tokens[3 + kPitchIntegerCount + k]), 1e-3)
                << "target " << n << " R" << k;
    }
    EXPECT_EQ(rows, 10u);
    EXPECT_EQ(seen.size(), rows); // pauses and boundaries are not predicted

    // The same words as a statement: the last syllable says so.
    std::vector<prosody_test::Word> statement = GoldenWords();
    statement.back() = {L".", "[S]", "_"};
    const std::map<size_t, Vector> said = Run(statement);
    EXPECT_EQ(said.at(12).integers[24], 2);
    EXPECT_EQ(said.at(11).integers[24], -1);
}

TEST_F(PitchFeatures, EachAnswerIsFedBackBeforeTheNextTree) {
    // Set A: the time asks the span, the slope the time, the value the
    // slope, the shape the value.
    const std::filesystem::path voice = dir.Path() / "voice";
    auto tree = [&](const char* name, const std::string& nodes) {
        std::ofstream(voice / name, std::ios::binary) << prosody_test::PitchTree(nodes);
    };
    tree("F05.mdl", "0.8 0");
    tree("F02.mdl", "80 2 0.7 x\n70 0\n10 0"); // R6 > 0.7
    tree("F04.mdl", "81 2 65.0 x\n2 0\n0 0");  // R7 > 65
    tree("F01.mdl", "83 2 1.5 x\n1.2 0\n0 0"); // R9 > 1.5
    tree("F03.mdl", "85 2 1.0 x\n0.5 0\n0 0"); // R11 > 1
    Run(GoldenWords());
    ASSERT_EQ(targets.size(), 14u);
    const F0Target& t = targets[1]; // the first syllable: 160 ms, no coda
    EXPECT_FLOAT_EQ(t.m_fSpan, 0.8f * 0.16f);
    EXPECT_NEAR(t.m_fTime - t.m_fPosStart, 0.07, 1e-6);
    EXPECT_FLOAT_EQ(t.m_fSlope, 50.0f);
    EXPECT_FLOAT_EQ(t.m_fValue, 150.0f);
    EXPECT_FLOAT_EQ(t.m_fShape, 0.5f);
}

} // namespace
