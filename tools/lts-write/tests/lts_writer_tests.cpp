#include <gtest/gtest.h>

#include <stdexcept>

#include "dravik/stages/correction/pronunciation/lts_model_format.h"
#include "tools/lts-write/lts_model_writer.h"

namespace {

LtsModelSource TinyModel() {
    LtsModelSource model;
    model.groups.resize(LtsModelFormat::kMinimumGroups);
    model.groups[0] = {{"A(627)", 3}, {"-(627)", 1}};
    model.unigrams = {{"A(622)", -0.5f, -0.25f}, {"EW", -1, 0}};
    model.bigrams = {{"A(622)", "EW", -0.125f, 0}};
    model.trigrams = {{"SW", "A(622)", "EW", -0.0625f}};
    return model;
}

} // namespace

TEST(LtsModelWriter, WritesOneGroupOrEntryALine) {
    const std::string text = BuildModelText(TinyModel());
    std::string expected = "32\n2 A(627) 3 -(627) 1\n";
    for (int g = 1; g < 32; ++g) expected += "0\n";
    expected += "2 1 1\nA(622) -0.5 -0.25\nEW -1 0\nA(622) EW -0.125 0\nSW A(622) EW -0.0625\n";
    EXPECT_EQ(text, expected);
}

TEST(LtsModelWriter, RefusesWhatTheReaderCouldNotServe) {
    LtsModelSource model = TinyModel();
    model.groups.pop_back();
    EXPECT_THROW(BuildModelText(model), std::runtime_error); // 31 groups
    model = TinyModel();
    model.bigrams[0].second = "E W";
    EXPECT_THROW(BuildModelText(model), std::runtime_error); // a blank would split the unit
    model = TinyModel();
    model.unigrams[0].unit = "";
    EXPECT_THROW(BuildModelText(model), std::runtime_error);
}

TEST(LtsModelWriter, ScramblesEveryByteAndNeverStoresALineFeedOrZero) {
    const std::string text = BuildModelText(TinyModel());
    const std::string stored = ScrambleModelText(text);
    ASSERT_EQ(stored.size(), text.size());
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    EXPECT_EQ(stored.find('\0'), std::string::npos);
    EXPECT_EQ(LtsModelFormat::UnscrambleAll(stored), text);
    for (int c = 0; c < 0x80; ++c) EXPECT_FALSE(LtsModelFormat::IsUnstorable(static_cast<unsigned char>(c))) << c;
    // A byte outside ASCII can land on a line feed: the writer refuses it.
    const unsigned char lineFeedMaker = static_cast<unsigned char>('\n' - LtsModelFormat::kScrambleOffset);
    EXPECT_THROW(ScrambleModelText(std::string(1, static_cast<char>(lineFeedMaker))), std::runtime_error);
}
