// How morpheme tags fold into one tag of the tagger's vocabulary.
#include <gtest/gtest.h>

#include "dravik/stages/correction/tagging/pos_tags.h"

TEST(PosTags, NormalizeTag) {
    struct Case {
        const char* tag;
        const char* normal;
    };
    for (const Case& c : {Case {"Nc-p", "N"},
                          Case {"Vmi", "Vmi"},
                          Case {"Vmis3s--y", "Vmi"},
                          Case {"Vm", "Vm"},
                          Case {"Vcip3s", "Vc"},
                          Case {"Vaif3s", "Va"},
                          Case {"Pp1-s", "Pp"},
                          Case {"P-", "P-"},
                          Case {"Sp", "Sp"},
                          Case {"St", "St"},
                          Case {"Af", "A"},
                          Case {"Dd", "D"},
                          Case {"@N", "@N"},
                          Case {"R------g", "R"},
                          Case {"", ""},
                          Case {"[S]", ","},
                          Case {"[C]", ","},
                          Case {"[P]", ","},
                          Case {"Nc-s+!Pp1-s---y", "N+!P"},
                          Case {"Nc-s+!Vcip3s", "N+!V"},
                          Case {"Af+!Vcip1p", "A+!V"},
                          Case {"Vmis1s+!Pp3-s---y", "V+!P"},
                          Case {"Pp1-s+!Vcip3s", "P+!V"},
                          Case {"Sp+!Pp3-s---y", "S+!P"}})
        EXPECT_EQ(Dravik::NormalizeTag(c.tag), c.normal) << c.tag;
}

TEST(PosTags, CombineAndFold) {
    struct Case {
        const char* running;
        const char* next;
        const char* combined;
    };
    for (const Case& c : {Case {"Pp1-s", "Nc-s", "Pp1-s"},                // a noun after a pronoun keeps the pronoun
                          Case {"Nc-s", "!Pp1-s---y", "Nc-s+!Pp1-s---y"}, // a bound morpheme is appended
                          Case {"Nc-s", "N*-p", "N*-p"},                  // a free one replaces
                          Case {"Nc-s", "", ""}, Case {"Pp1-s", "!Vcip3s", "Pp1-s+!Vcip3s"}, Case {"", "Nc-s", "Nc-s"}})
        EXPECT_EQ(Dravik::CombineTags(c.running, c.next), c.combined) << c.running << " " << c.next;
    EXPECT_EQ(Dravik::FoldMorphemeTags({"!V*ip3s"}), "Vcip3s"); // a bound copula standing first
    EXPECT_EQ(Dravik::FoldMorphemeTags({"!Pp3-s---y"}), "Pp3-s---y");
    EXPECT_EQ(Dravik::FoldMorphemeTags({"Nc-s", "", "N*-p", "!Pp1-s---y"}), "N*-p+!Pp1-s---y");
    EXPECT_EQ(Dravik::FoldMorphemeTags({}), "");
    EXPECT_EQ(Dravik::FindPosTag("N+!P"), 29);
    EXPECT_EQ(Dravik::FindPosTag("I"), 34);
    EXPECT_EQ(Dravik::FindPosTag("P+!P"), -1);
}
