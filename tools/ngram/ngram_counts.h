#pragma once
// Counts of the unigrams, bigrams and trigrams of token sequences, the input
// of the back-off estimator. Tokens are any strings (part-of-speech tags,
// letter-to-sound units).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace NGram {

// An n-gram, oldest token first.
using Gram = std::vector<std::string>;

class CNGramCounts {
public:
    static constexpr size_t kMaxOrder = 3;

    // Counts every n-gram (n = 1 to 3) of tokens that ends at a predicted
    // token. The first contextOnly tokens are never predicted (a start pad):
    // they count only as the history of the tokens after them.
    void AddSequence(const std::vector<std::string>& tokens, size_t contextOnly = 1);

    // The counts of the n-grams of one order (1 to 3).
    const std::map<Gram, uint64_t>& Of(size_t order) const { return counts_.at(order - 1); }

    // Every token met, predicted or only as history.
    const std::map<std::string, uint64_t>& Tokens() const { return tokens_; }

private:
    std::vector<std::map<Gram, uint64_t>> counts_ = std::vector<std::map<Gram, uint64_t>>(kMaxOrder);
    std::map<std::string, uint64_t> tokens_;
};

} // namespace NGram
