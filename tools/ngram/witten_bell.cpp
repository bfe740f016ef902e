#include "tools/ngram/witten_bell.h"

#include <cmath>

namespace NGram {

namespace {

struct History {
    uint64_t count = 0;    // c(h): n-grams that continue h
    uint64_t distinct = 0; // T(h): distinct tokens after h
};

std::map<Gram, History> Histories(const std::map<Gram, uint64_t>& grams) {
    std::map<Gram, History> histories;
    for (const auto& [gram, count] : grams) {
        History& h = histories[Gram(gram.begin(), gram.end() - 1)];
        h.count += count;
        ++h.distinct;
    }
    return histories;
}

double Weight(const History& h) { return static_cast<double>(h.distinct) / static_cast<double>(h.count + h.distinct); }

double Interpolated(uint64_t count, const History& h, double lower) {
    return (static_cast<double>(count) + static_cast<double>(h.distinct) * lower) /
           static_cast<double>(h.count + h.distinct);
}

} // namespace

CBackoffModel EstimateWittenBell(const CNGramCounts& counts, const std::set<std::string>& vocabulary) {
    CBackoffModel model;
    std::set<std::string> words = vocabulary;
    for (const auto& [token, n] : counts.Tokens()) words.insert(token);
    if (words.empty()) return model;

    // Unigrams against the uniform distribution.
    const std::map<Gram, uint64_t>& unigrams = counts.Of(1);
    History all;
    for (const auto& [gram, count] : unigrams) {
        all.count += count;
        ++all.distinct;
    }
    const double uniform = 1.0 / static_cast<double>(words.size());
    std::map<std::string, double> p1;
    for (const std::string& w : words) {
        const auto it = unigrams.find({w});
        const uint64_t c = it == unigrams.end() ? 0 : it->second;
        p1[w] = all.count == 0 ? uniform : Interpolated(c, all, uniform);
        model.grams[0][{w}].logProb = std::log10(p1[w]);
    }

    // Bigrams against the unigrams.
    const std::map<Gram, History> bigramHistories = Histories(counts.Of(2));
    for (const auto& [history, h] : bigramHistories) model.grams[0][history].logBackoff = std::log10(Weight(h));
    for (const auto& [gram, count] : counts.Of(2)) {
        const double p = Interpolated(count, bigramHistories.at({gram[0]}), p1[gram[1]]);
        model.grams[1][gram].logProb = std::log10(p);
    }

    // Trigrams against the bigrams as the model gives them (listed or backed off).
    const std::map<Gram, History> trigramHistories = Histories(counts.Of(3));
    for (const auto& [history, h] : trigramHistories) {
        // A history only ever met at the start of a sequence has no bigram
        // of its own; it is listed with the probability the model gives it
        // anyway, so that it can carry its back-off weight.
        if (!model.Find(history)) model.grams[1][history].logProb = model.LogProb({history[0]}, history[1]);
        model.grams[1][history].logBackoff = std::log10(Weight(h));
    }
    for (const auto& [gram, count] : counts.Of(3)) {
        const double lower = std::pow(10.0, model.LogProb({gram[1]}, gram[2]));
        const double p = Interpolated(count, trigramHistories.at({gram[0], gram[1]}), lower);
        model.grams[2][gram].logProb = std::log10(p);
    }
    return model;
}

} // namespace NGram
