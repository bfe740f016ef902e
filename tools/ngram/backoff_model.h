#pragma once
// A back-off trigram model in the ARPA sense: base-10 log probabilities of
// the n-grams it lists and, for unigrams and bigrams, the log back-off weight
// applied when a longer n-gram starting with them is missing.
#include <map>
#include <string>

#include "tools/ngram/ngram_counts.h"

namespace NGram {

constexpr double kLogZero = -99.0;

struct Entry {
    double logProb = kLogZero;
    double logBackoff = 0.0;
};

struct CBackoffModel {
    // [0] unigrams, [1] bigrams, [2] trigrams (whose back-off is unused).
    std::map<Gram, Entry> grams[CNGramCounts::kMaxOrder];

    const Entry* Find(const Gram& gram) const;

    // log10 P(word | history) by the standard back-off rule; history holds
    // up to two tokens, oldest first. A word without a unigram gives kLogZero.
    double LogProb(const Gram& history, const std::string& word) const;
};

} // namespace NGram
