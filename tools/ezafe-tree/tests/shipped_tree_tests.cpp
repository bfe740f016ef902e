// The shipped ezafe tree and the two it was chosen from, as the build made
// them from data/ezafe and the tagged corpus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dravik/shared/trees/decision_tree.h"
#include "dravik/shared/trees/tree_report.h"
#include "dravik/stages/ezafe/ezafe_predictor.h"
#include "testing/scratch_dir.h"
#include "tools/ezafe-tree/analysis_folder.h"
#include "tools/ezafe-tree/ezafe_corpus.h"
#include "tools/ezafe-tree/tree_source.h"
#include "tools/ud-convert/held_out_split.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRuntime = KELMORO_RUNTIME_DIR;
const fs::path kBuilt = EZAFE_BUILD_DIR;
const fs::path kSources = fs::path(KELMORO_SOURCE_DIR) / "data";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<UdCorpus::TaggedSentence> Sentences(const char* file) {
    const fs::path path = kSources / "pos" / file;
    return UdCorpus::ReadTaggedCorpus(ReadFile(path), path.string());
}

// The corpus's held-out sentences, or its training ones with the hand-written extra sentences.
std::vector<UdCorpus::TaggedSentence> Corpus(bool heldOut) {
    std::vector<UdCorpus::TaggedSentence> chosen;
    for (UdCorpus::TaggedSentence& s : Sentences("corpus.txt"))
        if (HeldOutSplit::IsHeldOut(s.sentId) == heldOut) chosen.push_back(std::move(s));
    if (!heldOut)
        for (UdCorpus::TaggedSentence& s : Sentences("extra.txt")) chosen.push_back(std::move(s));
    return chosen;
}

class ShippedEzafeTree : public ::testing::Test {
protected:
    // The held-out scores of a tree, read through VeskWords with the shipped data.
    EzafeTree::Scores HeldOut(const std::string& tree) {
        const EzafeTree::CAnalysisFolder folder(kRuntime / "settings.xml", dir.Path() / "work", tree);
        return EzafeTree::Evaluate(folder.SettingsPath(), Corpus(true));
    }

    kel::testing::ScratchDir dir {"shipped-ezafe"};
};

TEST_F(ShippedEzafeTree, AsksAboutThirtySevenIntegerFeaturesAndAnswersEverything) {
    CDecisionTree tree;
    ASSERT_NO_THROW(tree.LoadTreeFromFile((kRuntime / "ezafe.mdl").string()));
    const TreeReport report = DescribeTree(tree);
    EXPECT_EQ(report.count, 38);
    EXPECT_TRUE(report.realFeatures.empty());
    EXPECT_EQ(report.integerFeatures.size(), 37u);
    EXPECT_TRUE(report.problems.empty());
    Dravik::CEzafePredictor predictor;
    EXPECT_NO_THROW(predictor.Load((kRuntime / "ezafe.mdl").string()));
}

TEST_F(ShippedEzafeTree, BothTreesAreBuiltAgainByteForByte) {
    const std::string source = ReadFile(kSources / "ezafe" / "v1.tree");
    const std::string v1 = Cart::FormatTree(*EzafeTree::ParseTreeSource(source, "v1.tree"), 37);
    EXPECT_EQ(Cart::FormatTree(*EzafeTree::ParseTreeSource(source, "v1.tree"), 37), v1);
    EXPECT_EQ(ReadFile(kBuilt / "ezafe-v1.mdl"), v1);

    const std::vector<UdCorpus::TaggedSentence> training = Corpus(false);
    std::string v2[2];
    for (std::string& built : v2) {
        const EzafeTree::CAnalysisFolder folder(kRuntime / "settings.xml", dir.Path() / "work",
                                                EzafeTree::RulesOnlyTree());
        built = Cart::FormatTree(*EzafeTree::TrainTree(EzafeTree::CollectSamples(folder.SettingsPath(), training)), 37);
    }
    EXPECT_EQ(v2[1], v2[0]);
    EXPECT_EQ(ReadFile(kBuilt / "ezafe-v2.mdl"), v2[0]);
}

TEST_F(ShippedEzafeTree, ReadsTheHeldOutEzafeBestOfTheTwo) {
    const EzafeTree::Scores shipped = HeldOut(ReadFile(kRuntime / "ezafe.mdl"));
    const EzafeTree::Scores v1 = HeldOut(ReadFile(kBuilt / "ezafe-v1.mdl"));
    const EzafeTree::Scores v2 = HeldOut(ReadFile(kBuilt / "ezafe-v2.mdl"));
    EXPECT_GE(shipped.F1(), v1.F1());
    EXPECT_GE(shipped.F1(), v2.F1());
    EXPECT_GE(shipped.F1(), KELMORO_EZAFE_MIN_F1)
        << "precision " << shipped.Precision() << ", recall " << shipped.Recall();
    // Nearly every corpus word is compared: the library cuts the text as the corpus does.
    EXPECT_LT(shipped.leftOut * 100, shipped.words);
}

} // namespace
