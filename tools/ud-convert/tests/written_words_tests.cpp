// Treebank sentences to written words: clitics joined to their host with
// their tags after "+!", punctuation split off as words of its own, and the
// ezafe on the word before a dependent's phrase.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/ud-convert/conllu_reader.h"
#include "tools/ud-convert/written_words.h"

namespace {

std::string Convert(const std::string& conllu) {
    const auto sentences = UdCorpus::ReadConllu(conllu, "test");
    EXPECT_EQ(sentences.size(), 1u);
    std::string line = UdCorpus::FormatCorpusLine(UdCorpus::ToTaggedSentence(sentences.at(0), "src"));
    return line.substr(line.find('\t', line.find('\t') + 1) + 1);
}

} // namespace

TEST(WrittenWords, JoinsCliticsAndSplitsOffPunctuation) {
    const std::string conllu =
        "# sent_id = t-1\n"
        "# text = کتاب‌های دوستم را خواندم.\n"
        "1\tکتاب‌های\tکتاب\tNOUN\tN_IANM\tNumber=Plur\t5\tobj\t_\t_\n"
        "2-3\tدوستم\t_\t_\t_\t_\t_\t_\t_\t_\n"
        "2\tدوست\tدوست\tNOUN\tN_ANM\tNumber=Sing\t1\tnmod\t_\t_\n"
        "3\tم\tمن\tPRON\tPR_JOPER\tNumber=Sing|Person=1|PronType=Prs\t2\tnmod:poss\t_\t_\n"
        "4\tرا\tرا\tADP\tPOSTP\t_\t1\tcase\t_\t_\n"
        "5-6\tخواندم.\t_\t_\t_\t_\t_\t_\t_\t_\n"
        "5\tخواندم\tخواند\tVERB\tV_ACT\tNumber=Sing|Person=1|Tense=Past|Voice=Act\t0\troot\t_\tSpaceAfter=No\n"
        "6\t.\t.\tPUNCT\tPUNC\t_\t5\tpunct\t_\t_\n"
        "\n";
    // The possessive clitic takes no ezafe, its host's phrase does.
    EXPECT_EQ(Convert(conllu), "کتاب‌های/Nc-pg دوستم/Nc-s+!Pp1-s---y را/St خواندم/Vmis1s ./[S]");
}

TEST(WrittenWords, QuotesAroundAWordWithACopulaStandApart) {
    const std::string conllu = "# sent_id = t-2\n"
                               "1-3\t«خوشحالم\t_\t_\t_\t_\t_\t_\t_\t_\n"
                               "1\t«\t«\tPUNCT\tPUNC\t_\t2\tpunct\t_\t_\n"
                               "2\tخوشحال\tخوشحال\tADJ\tADJ_AJP\t_\t0\troot\t_\t_\n"
                               "3\tم\tهست\tVERB\tAUX\tNumber=Sing|Person=1\t2\tcop\t_\t_\n"
                               "4\t»\t»\tPUNCT\tPUNC\t_\t2\tpunct\t_\t_\n"
                               "\n";
    EXPECT_EQ(Convert(conllu), "«/[P] خوشحالم/Af+!Vcip1s »/[P]");
}

TEST(WrittenWords, ReaderRefusesBrokenSentences) {
    const char* broken[] = {
        "1\tکتاب\tکتاب\tNOUN\tN_IANM\t_\t0\troot\t_\n",      // nine fields
        "2\tکتاب\tکتاب\tNOUN\tN_IANM\t_\t0\troot\t_\t_\n",   // numbering skips the first word
        "1\tکتاب\tکتاب\tNOUN\tN_IANM\t_\t3\troot\t_\t_\n\n", // head outside the sentence
        "1-2\tکتابم\t_\t_\t_\t_\t_\t_\t_\t_\n1\tکتاب\tکتاب\tNOUN\tN_IANM\t_\t0\troot\t_\t_\n\n", // part missing
        "1\tکتاب\tکتاب\tNOUN\tN_IANM\t_\tx\troot\t_\t_\n",                                       // head not a number
    };
    for (const char* text : broken) EXPECT_THROW(UdCorpus::ReadConllu(text, "test"), std::runtime_error) << text;
}

TEST(WrittenWords, ReaderKeepsIdTextAndFeatures) {
    const auto s = UdCorpus::ReadConllu("# sent_id =  dev-s7 \n# text = او رفت\n"
                                        "1\tاو\tاو\tPRON\tPR_SEPER\tNumber=Sing|Person=3\t2\tnsubj\t_\t_\n"
                                        "1.1\tx\tx\tX\tX\t_\t_\t_\t_\t_\n"
                                        "2\tرفت\tرفت\tVERB\tV_ACT\tNumber=Sing|Person=3|Tense=Past\t0\troot\t_\t_\n",
                                        "test");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].sentId, "dev-s7");
    EXPECT_EQ(s[0].text, "او رفت");
    ASSERT_EQ(s[0].words.size(), 2u);
    EXPECT_EQ(s[0].words[1].Feature("Tense"), "Past");
    EXPECT_EQ(s[0].words[1].Feature("Mood"), "");
    EXPECT_EQ(s[0].words[0].head, 2);
}
