// The model the build ships: it loads with a line for every tag, it is what
// the training sentences give (never the held-out ones), and with it the
// tagger picks the gold tags of the held-out sentences.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dravik/stages/correction/tagging/pos_model.h"
#include "dravik/stages/correction/tagging/pos_tags.h"
#include "platform/text/utf.h"
#include "tools/pos-build/held_out_evaluation.h"
#include "tools/pos-build/pos_training.h"
#include "tools/ud-convert/held_out_split.h"

namespace {

const std::filesystem::path kRuntime = KELMORO_RUNTIME_DIR;
const std::filesystem::path kData = std::filesystem::path(KELMORO_SOURCE_DIR) / "data/pos";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<UdCorpus::TaggedSentence> Corpus(bool heldOut) {
    std::vector<UdCorpus::TaggedSentence> picked;
    for (auto& s : UdCorpus::ReadTaggedCorpus(ReadFile(kData / "corpus.txt"), "corpus.txt"))
        if (HeldOutSplit::IsHeldOut(s.sentId) == heldOut) picked.push_back(std::move(s));
    return picked;
}

} // namespace

TEST(ShippedPosModel, LoadsWithEveryTag) {
    Dravik::CPosModel model;
    ASSERT_NO_THROW(model.LoadModel(kel::text::Utf8ToWide((kRuntime / "pos.model").string())));
    for (int tag = 0; tag < Dravik::kPosTagCount; ++tag)
        EXPECT_EQ(model.GetTagIndex(Dravik::PosTagTable[tag]), tag) << Dravik::PosTagTable[tag];
    EXPECT_EQ(ReadFile(kRuntime / "pos.model").substr(0, 8), "35 1225 ");
}

TEST(ShippedPosModel, IsWhatTheTrainingSentencesGiveEveryTime) {
    std::vector<UdCorpus::TaggedSentence> training = Corpus(false);
    for (auto& s : UdCorpus::ReadTaggedCorpus(ReadFile(kData / "extra.txt"), "extra.txt")) training.push_back(s);
    const std::string once = PosBuild::FormatPosModel(PosBuild::TablesOf(PosBuild::EstimatePosModel(training)));
    const std::string twice = PosBuild::FormatPosModel(PosBuild::TablesOf(PosBuild::EstimatePosModel(training)));
    EXPECT_TRUE(once == twice);
    EXPECT_TRUE(once == ReadFile(kRuntime / "pos.model"))
        << "the shipped model is not built from the training sentences";
}

TEST(ShippedPosModel, TheSearchPicksTheGoldTagsOfHeldOutSentences) {
    const std::vector<UdCorpus::TaggedSentence> heldOut = Corpus(true);
    ASSERT_GT(heldOut.size(), 500u);
    const PosBuild::Evaluation e = PosBuild::EvaluateTagger(kel::text::Utf8ToWide((kRuntime / "settings.xml").string()),
                                                            heldOut);
    std::printf("held out: %zu words, %zu compared; search %.2f %% (%.2f %% of %zu with two or more readings), "
                "most probable %.2f %% (%.2f %%)\n",
                e.goldWords, e.search.words, 100 * e.search.Rate(), 100 * e.search.AmbiguousRate(), e.search.ambiguous,
                100 * e.mostProbable.Rate(), 100 * e.mostProbable.AmbiguousRate());
    // Nearly every word reaches the tagger as the corpus cuts it.
    EXPECT_GT(e.search.words, e.goldWords * 95 / 100);
    EXPECT_GE(e.search.Rate(), 0.90);
    EXPECT_GT(e.search.AmbiguousRate(), e.mostProbable.AmbiguousRate());
}
