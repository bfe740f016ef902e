// The mapping of both treebanks' words to the project's tags, as a table of
// words met in the treebanks and the tags the lexicon would give them.
#include <gtest/gtest.h>

#include "tools/ud-convert/tag_table.h"

using UdCorpus::ProjectTag;
using UdCorpus::UdWord;

namespace {

struct Case {
    const char* form;
    const char* lemma;
    const char* upos;
    const char* xpos;
    const char* feats;
    bool bound;
    const char* tag;
};

void ExpectTags(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        UdWord w;
        w.form = c.form;
        w.lemma = c.lemma;
        w.upos = c.upos;
        w.xpos = c.xpos;
        w.feats = c.feats;
        EXPECT_EQ(ProjectTag(w, c.bound), c.tag) << c.form << " " << c.xpos << " " << c.feats;
    }
}

} // namespace

TEST(TagTable, PerDTNominalsAndClosedClasses) {
    ExpectTags({
        {"گزارش", "گزارش", "NOUN", "N_IANM", "Number=Sing", false, "Nc-s"},
        {"ترکمن‌ها", "ترکمن", "PROPN", "N_ANM", "Number=Plur", false, "Np-p"},
        {"امام", "امام", "PROPN", "IDEN", "Number=Sing", false, "Np-s"},
        {"دینی", "دینی", "ADJ", "ADJ_AJP", "_", false, "Af"},
        {"اسلامی", "اسلامی", "PROPN", "ADJ_AJP", "_", false, "Af"},
        {"بیشتر", "بیشتر", "ADJ", "ADJ_AJCM", "_", false, "Afc"},
        {"بهترین", "بهترین", "ADJ", "ADJ_AJSUP", "_", false, "Afs"},
        {"اولین", "اولین", "ADJ", "PRENUM", "_", false, "Mo"},
        {"سوم", "سوم", "ADJ", "POSNUM", "_", false, "Mo"},
        {"دو", "دو", "NUM", "PRENUM", "_", false, "Mc"},
        {"به", "به", "ADP", "PREP", "_", false, "Sp"},
        {"را", "را", "ADP", "POSTP", "_", false, "St"},
        {"را", "را", "ADP", "PART", "_", false, "St"},
        {"و", "و", "CCONJ", "CONJ", "_", false, "Cc"},
        {"که", "که", "SCONJ", "SUBR", "_", false, "Cs"},
        {"آیا", "آیا", "PART", "PART", "_", false, "R"},
        {"هم", "هم", "ADV", "ADV_SADV", "_", false, "R"},
        {"کاش", "کاش", "INTJ", "PSUS", "_", false, "I"},
        {"او", "او", "PRON", "PR_SEPER", "Number=Sing|Person=3", false, "Pp3-s"},
        {"ما", "ما", "PRON", "PR_SEPER", "Number=Plur|Person=1", false, "Pp1-p"},
        {"ش", "او", "PRON", "PR_JOPER", "Number=Sing|Person=3|PronType=Prs", true, "Pp3-s---y"},
        {"تان", "شما", "PRON", "PR_JOPER", "Number=Plur|Person=2|PronType=Prs", true, "Pp2-p---y"},
        {"اینها", "این", "PRON", "PR_DEMON", "Number=Plur", false, "Pd--p"},
        {"خود", "خود", "PRON", "PR_CREFX", "_", false, "Px"},
        {"خود", "خود", "PRON", "PR_UCREFX", "Number=Sing|Person=3", false, "Px"},
        {"یکدیگر", "یکدیگر", "PRON", "PR_CREFX", "_", false, "Py"},
        {"هم", "هم", "PRON", "PR_RECPR", "_", false, "Py"},
        {"چه", "چه", "PRON", "PR_INTG", "_", false, "Pq"},
        {"این", "این", "DET", "PREM_DEMAJ", "_", false, "Dd"},
        {"هر", "هر", "DET", "PREM_AMBAJ", "_", false, "Di"},
        {"کدام", "کدام", "DET", "PREM_QUAJ", "_", false, "Dq"},
        {"چه", "چه", "DET", "PREM_EXAJ", "_", false, "De"},
        {".", ".", "PUNCT", "PUNC", "_", false, "[S]"},
        {"؟", "؟", "PUNCT", "PUNC", "_", false, "[S]"},
        {"،", "،", "PUNCT", "PUNC", "_", false, "[C]"},
        {"«", "«", "PUNCT", "PUNC", "_", false, "[P]"},
    });
}

TEST(TagTable, PerDTVerbsTakeMoodAndTenseFromFeaturesOrForm) {
    ExpectTags({
        {"کرد", "کرد", "VERB", "V_ACT", "Number=Sing|Person=3|Tense=Past|Voice=Act", false, "Vmis3s"},
        {"کردند", "کرد", "VERB", "V_ACT", "Number=Plur|Person=3|Tense=Past|Voice=Act", false, "Vmis3p"},
        // PerDT leaves the tense out of these; the form holds it.
        {"کند", "کرد", "VERB", "V_ACT", "Number=Sing|Person=3|Voice=Act", false, "Vmsp3s"},
        {"می‌کرد", "کرد", "VERB", "V_ACT", "Number=Sing|Person=3|Voice=Act", false, "Vmis3s"},
        {"نمی‌کند", "کرد", "VERB", "V_ACT", "Number=Sing|Person=3|Polarity=Neg|Voice=Act", false, "Vmip3s--y"},
        {"دارد", "داشت", "VERB", "V_ACT", "Number=Sing|Person=3|Voice=Act", false, "Vmip3s"},
        {"می‌کنند", "کرد", "VERB", "V_ACT", "Number=Plur|Person=3|Tense=Pres|Voice=Act", false, "Vmip3p"},
        {"ندارد", "داشت", "VERB", "V_ACT", "Number=Sing|Person=3|Polarity=Neg|Tense=Pres|Voice=Act", false,
         "Vmip3s--y"},
        {"کرده", "کرد", "VERB", "V_ACT", "Number=Sing|Person=3|Tense=Past|Voice=Act", false, "Vmps"},
        {"داده", "داد", "VERB", "V_PASS", "Number=Sing|Person=3|Tense=Past|VerbForm=Part|Voice=Pass", false, "Vmps"},
        {"کرده‌اند", "کرد", "VERB", "V_ACT", "Number=Plur|Person=3|VerbForm=Part|Voice=Act", false, "Vmis3p"},
        {"کنید", "کرد", "VERB", "V_ACT", "Mood=Imp|Number=Plur|Person=2|Tense=Pres|Voice=Act", false, "Vmm2p"},
        {"نکن", "کرد", "VERB", "V_ACT", "Mood=Imp|Number=Sing|Person=2|Polarity=Neg|Tense=Pres|Voice=Act", false,
         "Vmm2s--y"},
        {"است", "است", "AUX", "AUX", "Number=Sing|Person=3", false, "Vcip3s"},
        {"نیست", "هست", "AUX", "AUX", "Number=Sing|Person=3|Polarity=Neg", false, "Vcip3s--y"},
        {"ند", "هست", "VERB", "AUX", "Number=Plur|Person=3", true, "Vcip3p"},
        {"خواهد", "خواست", "AUX", "AUX", "Number=Sing|Person=3|Tense=Fut|VerbForm=Fin", false, "Vaif3s"},
        {"بود", "بود", "AUX", "AUX", "Number=Sing|Person=3", false, "Vmis3s"},
        {"باشد", "بود", "AUX", "AUX", "Number=Sing|Person=3", false, "Vmsp3s"},
        {"باشند", "بود", "AUX", "AUX", "Mood=Sub|Number=Plur|Person=3|Tense=Pres", false, "Vmsp3p"},
        {"باید", "بایست", "AUX", "V_MODL", "_", false, "Vo"},
        {"نمی‌توان", "توان", "AUX", "V_MODL", "Polarity=Neg", false, "Vo--y"},
    });
}

TEST(TagTable, SerajiTags) {
    ExpectTags({
        {"ایران", "ایران", "NOUN", "N_SING", "Number=Sing", false, "Nc-s"},
        {"کشورها", "کشور", "NOUN", "N_PL", "Number=Plur", false, "Nc-p"},
        {"اسلامی", "اسلامی", "ADJ", "ADJ", "Degree=Pos", false, "Af"},
        {"دوم", "دوم", "ADJ", "ADJ", "Degree=Pos|NumType=Ord", false, "Mo"},
        {"ساخته", "ساخت", "ADJ", "ADJ_INO", "Number=Sing|Person=3|VerbForm=Part", false, "Af"},
        {"بیشتر", "بیشتر", "ADJ", "ADJ_CMPR", "Degree=Cmp", false, "Afc"},
        {"نخستین", "نخستین", "ADJ", "ADJ_SUP", "Degree=Sup", false, "Afs"},
        {"یک", "یک", "NUM", "NUM", "NumType=Card", false, "Mc"},
        {"در", "در", "ADP", "P", "_", false, "Sp"},
        {"باز", "باز", "ADP", "PREV", "_", false, "R"},
        {"را", "را", "PART", "CLITIC", "_", false, "St"},
        {"و", "و", "CCONJ", "CON", "_", false, "Cc"},
        {"که", "که", "SCONJ", "CON", "_", false, "Cs"},
        {"مانند", "مانند", "ADV", "ADV_COMP", "_", false, "Sp"},
        {"دیروز", "دیروز", "ADV", "ADV_TIME", "Case=Tem", false, "R"},
        {"هیچ", "هیچ", "DET", "ADV_NEG", "PronType=Neg", false, "Di"},
        {"چه", "چه", "DET", "ADV_I", "PronType=Int", false, "Dq"},
        {"این", "این", "DET", "DET", "_", false, "Dd"},
        {"همهٔ", "همه", "DET", "DET", "_", false, "Di"},
        {"خود", "خود", "PRON", "PRO", "Number=Sing|Person=3|PronType=Prs|Reflex=Yes", false, "Px"},
        {"تو", "تو", "PRON", "PRO", "Number=Sing|Person=2|PronType=Prs", false, "Pp2-s"},
        {"ش", "او", "PRON", "PRO", "Number=Sing|Person=3|PronType=Prs", true, "Pp3-s---y"},
        {"آن", "آن", "PRON", "PRO", "Number=Sing|PronType=Dem", false, "Pd--s"},
        {"همه", "همه", "PRON", "PRO", "PronType=Tot", false, "Pi"},
        {"آنچه", "آنچه", "PRON", "PRO", "PronType=Rel", false, "P-"},
        {"یکدیگر", "یکدیگر", "PRON", "PRO", "PronType=Rcp", false, "Py"},
        {"گفت", "گفت", "VERB", "V_PA", "Number=Sing|Person=3|Tense=Past", false, "Vmis3s"},
        {"می‌شود", "کرد", "VERB", "V_PRS", "Number=Sing|Person=3|Tense=Pres", false, "Vmip3s"},
        {"شده", "کرد", "VERB", "V_PP", "Number=Sing|Person=3|VerbForm=Part", false, "Vmps"},
        {"کرده‌اند", "کرد", "VERB", "V_PP", "Number=Plur|Person=3|VerbForm=Part", false, "Vmis3p"},
        {"کند", "کرد", "VERB", "V_SUB", "Mood=Sub|Number=Sing|Person=3|Tense=Pres|VerbForm=Fin", false, "Vmsp3s"},
        {"بترس", "ترسید", "VERB", "V_IMP", "Mood=Imp|Number=Sing|Person=2|VerbForm=Fin", false, "Vmm2s"},
        {"خواهد", "خواست", "AUX", "V_AUX", "Mood=Ind|Number=Sing|Person=3|Tense=Fut|VerbForm=Fin", false, "Vaif3s"},
        {"باید", "بایست", "AUX", "V_AUX", "VerbForm=Inf", false, "Vo"},
        {"می‌توان", "توان", "AUX", "V_AUX", "_", false, "Vo"},
        {"دارم", "داشت", "AUX", "V_AUX", "Mood=Ind|Number=Sing|Person=1|Tense=Pres|VerbForm=Fin", false, "Vmip1s"},
        {"ست", "است", "AUX", "V_PRS", "Number=Sing|Person=3|Tense=Pres", true, "Vcip3s"},
        {"نیستند", "است", "AUX", "V_PRS", "Number=Plur|Person=3|Polarity=Neg|Tense=Pres", false, "Vcip3p--y"},
        {"بن", "بن", "X", "FW", "_", false, "Nc-s"},
        {"/", "/", "PUNCT", "DELM", "_", false, "[P]"},
    });
}

TEST(TagTable, FunctionWordsTakeTheLexiconsClass) {
    struct Case {
        const char* form;
        const char* upos;
        const char* xpos;
        const char* deprel;
        const char* tag;
    };
    for (const Case& c : {
             Case {"امروز", "NOUN", "N_IANM", "obl", "R"},     // PerDT's noun
             Case {"امروز", "ADV", "ADV_TIME", "advmod", "R"}, // Seraji's adverb
             Case {"کسی", "NOUN", "N_ANM", "nsubj", "Pi"},
             Case {"هم", "SCONJ", "CON", "mark", "R"},
             Case {"هم", "PRON", "PR_RECPR", "obl:arg", "Py"}, // "each other" stays
             Case {"وقتی", "NOUN", "N_IANM", "obl", "Cs"},
             Case {"بیشتر", "ADJ", "ADJ_AJCM", "advmod", "R"},
             Case {"بیشتر", "ADJ", "ADJ_AJCM", "amod", "Afc"},
             Case {"اول", "ADJ", "ADJ", "amod", "Mo"},
             Case {"آنها", "PRON", "PR_DEMON", "nsubj", "Pp3-p"},
             Case {"آن‌ها", "PRON", "PRO", "nsubj", "Pp3-p"},
             Case {"یعنی", "INTJ", "PSUS", "dep", "Cc"},
             Case {"چند", "ADJ", "ADJ_AJP", "amod", "Di"},
             Case {"آنچه", "NOUN", "N_IANM", "obj", "P-"},
         }) {
        UdWord w;
        w.form = w.lemma = c.form;
        w.upos = c.upos;
        w.xpos = c.xpos;
        w.deprel = c.deprel;
        w.feats = "Number=Plur|PronType=Dem";
        EXPECT_EQ(ProjectTag(w, false), c.tag) << c.form << " " << c.xpos << " " << c.deprel;
    }
}

TEST(TagTable, EzafeGoesToEachCategorysPlace) {
    struct Case {
        const char* tag;
        const char* marked;
    };
    for (const Case& c : {Case {"Nc-s", "Nc-sg"}, Case {"Np-p", "Np-pg"}, Case {"Af", "Af---g"}, Case {"Afc", "Afc--g"},
                          Case {"Mc", "Mc--g"}, Case {"Pp3-s", "Pp3-sg"}, Case {"Px", "Px---g"}, Case {"R", "R------g"},
                          Case {"Dd", ""}, Case {"Vmis3s", ""}, Case {"Sp", ""}, Case {"[S]", ""}})
        EXPECT_EQ(UdCorpus::WithEzafe(c.tag), c.marked) << c.tag;
}

TEST(TagTable, WordOfAClassNeitherTreebankUsesFails) {
    UdWord w;
    w.form = "x";
    w.upos = "NEW";
    w.xpos = "NEW";
    EXPECT_THROW(ProjectTag(w, false), std::runtime_error);
}
