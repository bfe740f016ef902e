// The reference list: common words and inflected forms with hand-checked
// pronunciations, read one by one through VeskWords with the shipped data.
// At least 97 % must come out exactly; the first failures are printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/lexicon/tests/word_reader.h"

namespace {

TEST(ReferenceWords, AreReadAsWrittenThroughVeskWords) {
    auto list = LexiconTests::ReadWordList("reference-words.tsv");
    ASSERT_GE(list.size(), 300u);
    LexiconTests::WordReader reader;
    ASSERT_TRUE(reader.Loaded()) << "the shipped settings do not load";

    size_t right = 0;
    std::string failures;
    int shown = 0;
    for (auto& [word, expected] : list) {
        std::string phones = reader.Read(word);
        if (phones == expected) {
            ++right;
        } else if (shown++ < 30) {
            failures += "  " + word + "\texpected " + expected + "\tgot " + phones + "\n";
        }
    }
    double share = 100.0 * static_cast<double>(right) / static_cast<double>(list.size());
    std::printf("reference words: %zu of %zu right (%.1f %%)\n%s", right, list.size(), share, failures.c_str());
    EXPECT_GE(share, 97.0) << "first failures:\n" << failures;
}

} // namespace
