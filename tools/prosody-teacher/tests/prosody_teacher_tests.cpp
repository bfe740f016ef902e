#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/prosody-teacher/mnemonic_map.h"
#include "tools/prosody-teacher/teacher_file.h"
#include "tools/prosody-teacher/training_text.h"
#include "tools/prosody-teacher/word_alignment.h"

namespace {

using namespace ProsodyTeacher;

TEST(MnemonicMap, ESpeakPhonesBecomeOurCodesWithoutMarks) {
    struct Case {
        const char* mnemonic;
        char code; // 0: none
    };
    for (const Case& c :
         {Case {"tS", 'c'}, Case {"dZ", 'j'}, Case {"R", 'r'}, Case {"r", 'r'}, Case {"q1", 'q'}, Case {"j", 'y'},
          Case {"X", 'x'}, Case {"x", 'x'}, Case {"'a:", 'a'}, Case {",A", 'A'}, Case {"e:", 'e'}, Case {"S", 'S'},
          Case {"Z", 'Z'}, Case {"?", '?'}, Case {"_:", 0}, Case {"_", 0}, Case {"eI", 0}, Case {"", 0}}) {
        const auto code = MapMnemonic(c.mnemonic);
        if (c.code) {
            ASSERT_TRUE(code) << c.mnemonic;
            EXPECT_EQ(*code, c.code) << c.mnemonic;
        } else {
            EXPECT_FALSE(code) << c.mnemonic;
        }
    }
}

TeacherWord Spoken(int start, int length, std::vector<TeacherPhone> phones) { return {start, length, phones}; }

TEST(WordAlignment, MatchedPhonesTakeTheTeachersDurationsAndSilentOnesNone) {
    // ketAb-e (ezafe), ?ast (glottal stop), ziyAd (glide between vowels),
    // Kelid (palatal k), dwr (the diphthong).
    const std::vector<LibraryWord> words = {
        {0, "ketAbe", true}, {6, "?ast", true}, {11, "ziyAd", true}, {17, "Kelid", true}, {23, "dwr", true}};
    const TeacherSentence teacher = {
        Spoken(0, 5, {{"k", 50}, {"e", 60}, {"t", 40}, {"'A", 110}, {"b", 70}}),
        Spoken(6, 3, {{"a", 80}, {"s", 90}, {"t", 45}}),
        Spoken(11, 4, {{"z", 70}, {"i", 90}, {"A", 100}, {"d", 55}}),
        Spoken(17, 4, {{"k", 52}, {"e", 61}, {"l", 48}, {"i", 93}, {"d", 57}}),
        Spoken(23, 3, {{"d", 50}, {"o:", 120}, {"R", 60}}),
    };
    const AlignmentResult r = AlignWords(words, teacher);
    EXPECT_EQ(r.groups, 5u);
    EXPECT_EQ(r.alignedGroups, 5u);
    EXPECT_EQ(r.milliseconds[0], (std::vector<int> {50, 60, 40, 110, 70, -1}));
    EXPECT_EQ(r.milliseconds[1], (std::vector<int> {-1, 80, 90, 45}));
    EXPECT_EQ(r.milliseconds[2], (std::vector<int> {70, 90, -1, 100, 55}));
    EXPECT_EQ(r.milliseconds[3], (std::vector<int> {52, 61, 48, 93, 57}));
    EXPECT_EQ(r.milliseconds[4], (std::vector<int> {50, 120, 60}));
}

TEST(WordAlignment, ACliticSplitOffItsHostJoinsIt) {
    // pedar|aS: the library splits the written word, eSpeak speaks it whole.
    const std::vector<LibraryWord> words = {{0, "pedar", true}, {5, "aS", true}, {7, "_", false}};
    const TeacherSentence teacher = {
        Spoken(0, 6, {{"p", 40}, {"e", 70}, {"d", 50}, {"a", 80}, {"R", 60}, {"a", 75}, {"S", 95}}),
    };
    const AlignmentResult r = AlignWords(words, teacher);
    EXPECT_EQ(r.groups, 1u);
    EXPECT_EQ(r.alignedGroups, 1u);
    EXPECT_EQ(r.milliseconds[1], (std::vector<int> {75, 95}));
}

TEST(WordAlignment, WordsThatDoNotAlignGiveNoDurationAndAreCounted) {
    const std::vector<LibraryWord> words = {
        {0, "milyun", true}, {7, "gAv", true}, {11, "sar", true}, {15, "hAl", false}};
    const TeacherSentence teacher = {
        Spoken(0, 6, {{"m", 60}, {"i", 80}, {"l", 50}, {"i", 70}, {"j", 40}, {"u", 90}, {"n", 60}}),
        Spoken(7, 3, {{"g", 50}, {"eI", 150}}),
        Spoken(15, 3, {{"h", 50}, {"A", 100}, {"l", 50}}),
    };
    const AlignmentResult r = AlignWords(words, teacher);
    EXPECT_EQ(r.groups, 3u); // hAl has no predicted phoneme
    EXPECT_EQ(r.alignedGroups, 0u);
    EXPECT_EQ(r.failures.at("phones differ"), 1u);
    EXPECT_EQ(r.failures.at("unknown mnemonic"), 1u);
    EXPECT_EQ(r.failures.at("no teacher word"), 1u);
    for (const auto& word : r.milliseconds)
        for (int ms : word) EXPECT_EQ(ms, -1);
}

TEST(TeacherFile, LinesReadBackAndMalformedOnesAreNamed) {
    const TeacherWord word = Spoken(3, 4, {{"h", 54}, {"'a", 93}, {"q1", 59}});
    const std::string line = FormatTeacherLine("src:dev-s1", word);
    EXPECT_EQ(line, "src:dev-s1\t3\t4\th 54 'a 93 q1 59");
    const auto read = ParseTeacherFile("# comment\n" + line + "\r\nsrc:dev-s1\t8\t2\tb 30 e 100\n");
    ASSERT_EQ(read.at("src:dev-s1").size(), 2u);
    EXPECT_EQ(read.at("src:dev-s1")[0].phones[2].mnemonic, "q1");
    EXPECT_EQ(read.at("src:dev-s1")[1].start, 8);
    for (const char* bad : {"x\t1\t2\ta 30 e\n", "x\t-1\t2\ta 30\n", "x\t1\ta 30\n", "x\t1\t2\ta thirty\n"})
        EXPECT_THROW(ParseTeacherFile(bad), std::runtime_error) << bad;
}

TEST(TrainingText, HeldOutByTheSharedRuleOnTheSentId) {
    // dev-s2 is held out by the shared rule, dev-s1 is not.
    const auto sentences = ParseTrainingText("# text\nfa_a:dev-s1\tیک دو\nfa_b:dev-s2\tسه چهار\nwritten-1\tپنج\n");
    ASSERT_EQ(sentences.size(), 3u);
    EXPECT_FALSE(sentences[0].heldOut);
    EXPECT_TRUE(sentences[1].heldOut);
    EXPECT_EQ(SentIdOf(sentences[1].id), "dev-s2");
    EXPECT_EQ(sentences[2].text, "پنج");
    EXPECT_THROW(ParseTrainingText("a\tx\na\ty\n"), std::runtime_error);
    EXPECT_THROW(ParseTrainingText("no tab\n"), std::runtime_error);
}

TEST(TrainingText, TheCorpusGivesItsWrittenWordsWithinTheLengthsAsked) {
    const std::string corpus = "# header\n"
                               "fa_x\tdev-s1\tمن/Pp به/Sp خانه/Nc-s رفتم/Vmis1s ./[S]\n"
                               "fa_x\tdev-s2\tمن/Pp رفتم/Vmis1s ،/[C] ./[S]\n"              // too short
                               "fa_x\tdev-s3\tمن/Pp به/Sp Google/Nc-s رفتم/Vmis1s ./[S]\n"; // Latin
    Selection all;
    all.trainingPercent = 100;
    all.heldOutPercent = 100;
    const auto chosen = SelectSentences(corpus, "written-1\tسلام دنیا.\n", all);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].id, "fa_x:dev-s1");
    EXPECT_EQ(chosen[0].text, "من به خانه رفتم .");
    EXPECT_EQ(chosen[1].id, "written-1");
    Selection none = all;
    none.trainingPercent = 0;
    EXPECT_EQ(SelectSentences(corpus, "", none).size(), 0u);
}

} // namespace
