// The part-of-speech model: the loader over its three sections and the texts
// it fails with, and the two look-ups with their back-off.
#include <gtest/gtest.h>

#include <string>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/tagging/pos_disambiguator.h"
#include "dravik/stages/correction/tagging/pos_model.h"
#include "testing/scratch_dir.h"

using Dravik::CPosModel;

namespace {

const char kPrefix[] = "Error(CPOSDisambiguator::LoadModel): ";

// Loads text as a model file; the thrown text, or "" when it loaded.
std::string LoadText(CPosModel& model, const std::string& text) {
    kel::testing::ScratchDir dir("pos-model");
    try {
        model.LoadModel(dir.Write("pos.model", text));
    } catch (const Dravik::CError& failure) {
        return failure.what();
    }
    return "";
}

// The model of the look-up vectors: singles 0, 1, 2, 6; pairs [1][6],
// [6][2], [6][1]; triple [1][6][2].
const char kSmallModel[] = "4 3 1\n"
                           "0 -1.0 -0.5\n1 -0.8 -0.4\n2 -1.2 -0.2\n6 -0.5 -0.3\n"
                           "1 6 -0.3 -0.1\n6 2 -0.6 -0.25\n6 1 -0.4 -0.7\n"
                           "1 6 2 -0.2\n";

} // namespace

TEST(PosModel, LoaderReadsThreeSectionsOrFailsWithItsText) {
    struct Case {
        const char* name;
        std::string text;
        std::string failure; // after the prefix; empty: loads
    };
    const Case cases[] = {
        {"counts and sections", kSmallModel, ""},
        {"line breaks anywhere", "1 0 0 6\n-0.5\n\n  -0.3", ""},
        {"repeated single line", "2 0 0\n6 -0.5 -0.3\n6 -0.9 -0.1\n", ""},
        {"pair tag 35", "1 1 0\n6 -0.5 0\n35 6 -0.3 0\n", "iPOS or iPOS L1 exceed maximum."},
        {"pair tag -1", "1 1 0\n6 -0.5 0\n6 -1 -0.3 0\n", "iPOS or iPOS L1 exceed maximum."},
        {"triple tag 35", "1 0 1\n6 -0.5 0\n1 6 35 -0.2\n", "iPOS or iPOSL1 or iPOSL2 exceed maximum."},
        {"triple tag -1", "1 0 1\n6 -0.5 0\n-1 6 2 -0.2\n", "iPOS or iPOSL1 or iPOSL2 exceed maximum."},
        {"single tag 35", "1 0 0\n35 -0.5 0\n", "iPOS exceed maximum."},
        {"single tag -1", "1 0 0\n-1 -0.5 0\n", "iPOS exceed maximum."},
        {"file shorter than its counts", "2 0 0\n6 -0.5 0\n", "the file is shorter than its counts."},
        {"empty file", "", "the file is shorter than its counts."},
        {"a word for a number", "1 0 0\n6 minus 0\n", "a number of the file can't be read."},
        {"a fraction for a tag", "1 0 0\n6.5 -0.5 0\n", "a number of the file can't be read."},
        {"a negative count", "-1 0 0\n", "a number of the file can't be read."},
    };
    for (const Case& c : cases) {
        CPosModel model;
        EXPECT_EQ(LoadText(model, c.text), c.failure.empty() ? "" : kPrefix + c.failure) << c.name;
        EXPECT_EQ(model.IsLoaded(), c.failure.empty()) << c.name;
    }
    CPosModel repeated;
    LoadText(repeated, "2 0 0\n6 -0.5 -0.3\n6 -0.9 -0.1\n");
    EXPECT_FLOAT_EQ(repeated.GetSingleLogProb(6), -0.9f); // the later line wins
}

TEST(PosModel, MissingFileAndSecondLoad) {
    CPosModel model;
    try {
        model.LoadModel(L"/nonexistent/pos.model");
        ADD_FAILURE() << "a missing file loaded";
    } catch (const Dravik::CError& failure) {
        EXPECT_EQ(failure.what(), std::string(kPrefix) + "path of model file wasn't correct.");
    }
    ASSERT_EQ(LoadText(model, kSmallModel), "");
    // A second load with another file leaves the first model in place.
    EXPECT_EQ(LoadText(model, "1 0 0\n6 -3.0 0\n"), "");
    EXPECT_FLOAT_EQ(model.GetSingleLogProb(6), -0.5f);
    EXPECT_EQ(model.GetTagIndex("N"), 6);
}

TEST(PosModel, LookUpsBackOffAsTheVectorsSay) {
    CPosModel m;
    ASSERT_EQ(LoadText(m, kSmallModel), "");
    EXPECT_FLOAT_EQ(m.GetBigramLogProb(6, 1), -0.3f);
    EXPECT_FLOAT_EQ(m.GetBigramLogProb(2, 1), -1.2f); // no pair [1][2]: the single value, no weight
    EXPECT_FLOAT_EQ(m.GetBigramLogProb(-1, 6), -99.0f);
    EXPECT_FLOAT_EQ(m.GetTrigramLogProb(2, 6, 1), -0.2f);
    EXPECT_FLOAT_EQ(m.GetTrigramLogProb(6, 6, 1), -0.5f + -0.1f); // no triple: bigram plus pair [1][6]'s weight
    EXPECT_FLOAT_EQ(m.GetTrigramLogProb(2, 6, -1), m.GetBigramLogProb(2, 6)); // first word of a sentence
    EXPECT_FLOAT_EQ(m.GetTrigramLogProb(-1, 1, 6), -99.0f + -0.7f);
    EXPECT_FLOAT_EQ(m.GetTrigramLogProb(-1, 1, 2), -99.0f); // no pair [2][1]
    // A tag the file gives no single line: no index, and -99 as its value.
    EXPECT_EQ(m.GetTagIndex("N"), 6);
    EXPECT_EQ(m.GetTagIndex("Vmi"), -1);
    EXPECT_EQ(m.GetTagIndex("X"), -1);
    EXPECT_FLOAT_EQ(m.GetSingleLogProb(20), -99.0f);
    EXPECT_FLOAT_EQ(m.GetBigramLogProb(20, 1), -99.0f);
}

TEST(PosModel, TheTaggerLoadsOnceAndAnswersThroughTheModel) {
    kel::testing::ScratchDir dir("pos-tagger");
    Dravik::CPOSDisambiguator tagger;
    EXPECT_EQ(tagger.Search(), nullptr);
    EXPECT_TRUE(tagger.LoadModel(dir.Write("pos.model", kSmallModel)));
    ASSERT_NE(tagger.Search(), nullptr);
    EXPECT_TRUE(tagger.LoadModel(dir.Write("other.model", "1 0 0\n2 -3 0\n")));
    EXPECT_EQ(tagger.GetTagIndex("A"), 2);
    EXPECT_FLOAT_EQ(tagger.GetTrigramLogProb(2, 6, 1), -0.2f);
    EXPECT_FLOAT_EQ(tagger.GetBigramLogProb(6, 1), -0.3f);
}
