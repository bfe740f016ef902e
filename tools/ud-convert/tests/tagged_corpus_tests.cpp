// The corpus file: its line format, and the committed data/pos/corpus.txt
// being exactly what the conversion makes of the treebanks today.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tools/ud-convert/corpus_builder.h"
#include "tools/ud-convert/held_out_split.h"
#include "tools/ud-convert/tagged_corpus.h"

using UdCorpus::ReadTaggedCorpus;
using UdCorpus::TaggedSentence;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::filesystem::path kCommittedCorpus = std::filesystem::path(KELMORO_SOURCE_DIR) / "data/pos/corpus.txt";

} // namespace

TEST(TaggedCorpus, LinesRoundTrip) {
    const TaggedSentence s {"fa_perdt-ud-dev", "dev-s9", {{"کشورمان", "Nc-s+!Pp1-p---y"}, {"/", "[P]"}, {".", "[S]"}}};
    const std::string line = UdCorpus::FormatCorpusLine(s);
    EXPECT_EQ(line, "fa_perdt-ud-dev\tdev-s9\tکشورمان/Nc-s+!Pp1-p---y //[P] ./[S]");
    const auto back = ReadTaggedCorpus("# comment\n\n" + line + "\r\n", "t");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].source, s.source);
    EXPECT_EQ(back[0].sentId, s.sentId);
    ASSERT_EQ(back[0].words.size(), 3u);
    EXPECT_EQ(back[0].words[0].tag, "Nc-s+!Pp1-p---y");
    EXPECT_EQ(back[0].words[1].text, "/");
    EXPECT_EQ(UdCorpus::TagParts(back[0].words[0].tag), (std::vector<std::string> {"Nc-s", "!Pp1-p---y"}));
}

TEST(TaggedCorpus, RefusesWhatTheFormatCannotCarry) {
    EXPECT_THROW(UdCorpus::FormatCorpusLine({"s", "id", {{"two words", "N"}}}), std::invalid_argument);
    EXPECT_THROW(UdCorpus::FormatCorpusLine({"s", "id", {{"w", "N/A"}}}), std::invalid_argument);
    EXPECT_THROW(UdCorpus::FormatCorpusLine({"s", "", {{"w", "N"}}}), std::invalid_argument);
    for (const char* bad : {"s\tid\n", "s\tid\tword\n", "s\tid\tword/\n", "no tabs/N\n", "s\tid\t\n"})
        EXPECT_THROW(ReadTaggedCorpus(bad, "t"), std::runtime_error) << bad;
}

TEST(TaggedCorpus, CommittedCorpusHoldsOutAboutFifteenPercent) {
    const auto sentences = ReadTaggedCorpus(ReadFile(kCommittedCorpus), kCommittedCorpus.string());
    ASSERT_GT(sentences.size(), 4000u);
    size_t heldOut = 0;
    for (const TaggedSentence& s : sentences) heldOut += HeldOutSplit::IsHeldOut(s.sentId);
    EXPECT_GT(heldOut * 100, sentences.size() * 12);
    EXPECT_LT(heldOut * 100, sentences.size() * 18);
}

TEST(TaggedCorpus, CommittedCorpusIsWhatTheTreebanksGiveToday) {
    const std::filesystem::path folder = KELMORO_UD_PERSIAN_DIR;
    if (folder.empty()) GTEST_SKIP() << "the Persian UD treebanks are not beside the project";
    std::vector<UdCorpus::UdSource> sources;
    for (const char* name : {"fa_perdt-ud-dev", "fa_perdt-ud-test", "fa_seraji-ud-dev", "fa_seraji-ud-test"})
        sources.push_back({name, ReadFile(folder / (std::string(name) + ".conllu"))});
    const UdCorpus::CorpusText corpus = UdCorpus::BuildCorpusText(sources);
    // On a difference: cmake --build build --target pos_corpus, then commit.
    EXPECT_TRUE(corpus.text == ReadFile(kCommittedCorpus)) << "data/pos/corpus.txt is out of date";
    EXPECT_EQ(corpus.sentences, 4110u);
}
