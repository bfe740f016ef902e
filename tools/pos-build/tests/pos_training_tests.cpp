// Corpus tags to the tagger's tag numbers through the library's folding and
// normalising, and the model tables made from the counts.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/ngram/ngram_counts.h"
#include "tools/ngram/witten_bell.h"
#include "tools/pos-build/pos_training.h"

TEST(PosTraining, CorpusTagsBecomeTagNumbers) {
    struct Case {
        const char* tag;
        int number;
    };
    for (const Case& c : {Case {"Nc-sg", 6}, Case {"Af---g", 2}, Case {"Vmis3s--y", 20}, Case {"Vmps", 17},
                          Case {"Vcip3s", 23}, Case {"Pp1-s", 8}, Case {"[S]", 1}, Case {"[C]", 0}, Case {"[P]", 0},
                          Case {"Nc-s+!Pp1-s---y", 29}, Case {"Af+!Vcip1p", 28}, Case {"Sp+!Pp3-s---y", 33},
                          // No tag for "P+!P" or "S+!D": the host's.
                          Case {"Px+!Pp3-s---y", 12}, Case {"Sp+!Dd", 15}, Case {"Q", -1}})
        EXPECT_EQ(PosBuild::TagNumberOf(c.tag), c.number) << c.tag;
    UdCorpus::TaggedSentence s {"src", "id", {{"او", "Pp3-s"}, {"رفت", "Vmis3s"}, {".", "[S]"}}};
    EXPECT_EQ(PosBuild::SentenceTags(s), (std::vector<int> {8, 20, 1}));
    s.words.push_back({"؟", "Q"});
    EXPECT_TRUE(PosBuild::SentenceTags(s).empty());
}

TEST(PosTraining, TablesHoldContextOverTheTagsOwnProbability) {
    NGram::CNGramCounts counts;
    counts.AddSequence({"1", "6", "20", "1"});
    counts.AddSequence({"1", "6", "2", "20", "1"});
    const NGram::CBackoffModel model = NGram::EstimateWittenBell(counts, {});
    const PosBuild::PosModelTables t = PosBuild::TablesOf(model);
    const double p6 = model.LogProb({}, "6");
    EXPECT_DOUBLE_EQ(t.singles[6].value, p6);
    EXPECT_DOUBLE_EQ(t.singles[6].backoff, model.Find({"6"})->logBackoff);
    ASSERT_EQ(t.pairs.size(), 35u * 35u);
    EXPECT_DOUBLE_EQ(t.pairs.at({1, 6}).value, model.LogProb({"1"}, "6") - p6);
    EXPECT_DOUBLE_EQ(t.pairs.at({1, 6}).backoff, model.Find({"1", "6"})->logBackoff);
    // A pair never seen carries the back-off probability, and no weight of its own.
    EXPECT_DOUBLE_EQ(t.pairs.at({20, 6}).value, model.LogProb({"20"}, "6") - p6);
    EXPECT_DOUBLE_EQ(t.pairs.at({20, 6}).backoff, 0.0);
    EXPECT_DOUBLE_EQ(t.triples.at({1, 6, 20}), model.Find({"1", "6", "20"})->logProb - model.LogProb({}, "20"));
    EXPECT_EQ(t.triples.size(), model.grams[2].size());
}
