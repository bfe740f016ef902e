#pragma once
// The texts every voice speaks: one word, one letter, numbers with dates and
// times, and running Persian text of 15, 150, 2,000 and 20,000 words (the
// same ten sentences over and over); and texts of any length for the analysis.
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct BenchText {
    std::string name;
    size_t words = 0; // running words, for the tables
    std::string text; // UTF-8
};

// The texts of at most maxWords words.
std::vector<BenchText> Texts(size_t maxWords);

// Running text of exactly this many words, ending with a full stop; with
// englishEvery, one word in every englishEvery (from the middle of the first
// stretch on) is an English word.
std::string RunningText(size_t words, size_t englishEvery = 0);

// A paragraph of about sixty words as a screen reader meets them: dates, a
// time, numbers with digits, a decimal, and five English words.
std::string MixedParagraph();

} // namespace bench
