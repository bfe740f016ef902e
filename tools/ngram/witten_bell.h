#pragma once
// Witten-Bell estimation of a back-off trigram model. Each order is
// interpolated with the next lower one, weighting the lower order by the
// number of distinct tokens seen after the history (T) against the history's
// count (c): P(w | h) = (c(h, w) + T(h) P(w | h')) / (c(h) + T(h)). The
// unigrams are interpolated in the same way with the uniform distribution
// over the vocabulary, so a token of the vocabulary never seen still gets a
// probability. The result is written in back-off form: listed n-grams carry
// the interpolated probability, and a history's back-off weight
// T(h) / (c(h) + T(h)) gives every unlisted continuation its share.
#include <set>
#include <string>

#include "tools/ngram/backoff_model.h"
#include "tools/ngram/ngram_counts.h"

namespace NGram {

// vocabulary: the tokens the model must know beside those counted.
CBackoffModel EstimateWittenBell(const CNGramCounts& counts, const std::set<std::string>& vocabulary);

} // namespace NGram
