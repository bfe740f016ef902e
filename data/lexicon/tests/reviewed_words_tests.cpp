// The reviewed words: every word whose reading was checked by hand reads so
// through VeskWords with the shipped data, and the list keeps at least the
// 8,000 words it was written with.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/lexicon/tests/word_reader.h"

namespace {

TEST(ReviewedWords, EveryOneReadsAsReviewed) {
    auto list = LexiconTests::ReadWordList("reviewed.tsv");
    EXPECT_GE(list.size(), 8000u);
    LexiconTests::WordReader reader;
    ASSERT_TRUE(reader.Loaded()) << "the shipped settings do not load";

    std::set<std::string> seen;
    int failures = 0;
    for (auto& [word, expected] : list) {
        EXPECT_TRUE(seen.insert(word).second) << word << " is listed twice";
        std::string phones = reader.Read(word);
        if (phones != expected && ++failures <= 50)
            ADD_FAILURE() << word << "\treviewed " << expected << "\tnow " << phones;
    }
    EXPECT_EQ(failures, 0) << "words no longer read as reviewed";
}

} // namespace
