#pragma once
// The texts both voices speak: one word, one letter, a sentence of 15 words,
// a paragraph of 150 words, and numbers with dates and times.
#include <string>
#include <vector>

namespace bench {

struct BenchText {
    std::string name;
    std::string text; // UTF-8
};

const std::vector<BenchText>& Texts();

} // namespace bench
