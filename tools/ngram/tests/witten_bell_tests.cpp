// The Witten-Bell estimator: probabilities worked out by hand on a tiny
// corpus, and every history's distribution summing to one on a larger one.
#include <cmath>
#include <gtest/gtest.h>

#include "tools/ngram/witten_bell.h"

using NGram::CBackoffModel;
using NGram::CNGramCounts;
using NGram::Gram;

namespace {

double P(const CBackoffModel& m, const Gram& history, const std::string& w) {
    return std::pow(10.0, m.LogProb(history, w));
}

CBackoffModel TinyModel() {
    // Predicted tokens a b a a after the start pad s; c is known but unseen.
    CNGramCounts counts;
    counts.AddSequence({"s", "a", "b"});
    counts.AddSequence({"s", "a", "a"});
    return NGram::EstimateWittenBell(counts, {"c"});
}

} // namespace

TEST(NGramCounts, CountsOnlyNGramsEndingAtPredictedTokens) {
    CNGramCounts counts;
    counts.AddSequence({"s", "a", "b", "a"});
    EXPECT_EQ(counts.Of(1), (std::map<Gram, uint64_t> {{{"a"}, 2}, {{"b"}, 1}}));
    EXPECT_EQ(counts.Of(2), (std::map<Gram, uint64_t> {{{"s", "a"}, 1}, {{"a", "b"}, 1}, {{"b", "a"}, 1}}));
    EXPECT_EQ(counts.Of(3), (std::map<Gram, uint64_t> {{{"s", "a", "b"}, 1}, {{"a", "b", "a"}, 1}}));
    EXPECT_EQ(counts.Tokens().at("s"), 1u);
}

TEST(WittenBell, TinyCorpusByHand) {
    const CBackoffModel m = TinyModel();
    // Unigrams: N = 4 predicted, T = 2 types, V = 4 (s, a, b, c): (c + T / V) / (N + T).
    EXPECT_NEAR(P(m, {}, "a"), 3.5 / 6, 1e-12);
    EXPECT_NEAR(P(m, {}, "b"), 1.5 / 6, 1e-12);
    EXPECT_NEAR(P(m, {}, "c"), 0.5 / 6, 1e-12);
    EXPECT_NEAR(P(m, {}, "s"), 0.5 / 6, 1e-12);
    // After s: c = 2, T = 1; after a: c = 2, T = 2.
    EXPECT_NEAR(P(m, {"s"}, "a"), (2 + 3.5 / 6) / 3, 1e-12);
    EXPECT_NEAR(P(m, {"a"}, "b"), (1 + 2 * 1.5 / 6) / 4, 1e-12);
    EXPECT_NEAR(P(m, {"a"}, "c"), 0.5 * 0.5 / 6, 1e-12); // backed off: T / (c + T) times P(c)
    EXPECT_NEAR(std::pow(10.0, m.Find({"a"})->logBackoff), 0.5, 1e-12);
    // After s a: c = 2, T = 2, interpolated with the bigrams after a.
    EXPECT_NEAR(P(m, {"s", "a"}, "b"), (1 + 2 * 0.375) / 4, 1e-12);
    EXPECT_NEAR(P(m, {"s", "a"}, "c"), 0.5 * 0.5 * 0.5 / 6, 1e-12);
    // A history never seen backs off without a weight of its own.
    EXPECT_NEAR(P(m, {"b", "b"}, "a"), P(m, {"b"}, "a"), 1e-12);
    EXPECT_EQ(m.LogProb({"a"}, "unknown"), NGram::kLogZero);
}

TEST(WittenBell, EveryHistoryDistributionSumsToOne) {
    CNGramCounts counts;
    const std::vector<std::vector<std::string>> sentences = {{".", "N", "A", "V", "."},
                                                             {".", "N", "St", "V", "."},
                                                             {".", "Sp", "N", "N", "V", "."},
                                                             {".", "P", "N", "A", "V", "."},
                                                             {".", "N", "Cc", "N", "V", "."},
                                                             {".", "R", "V", "."},
                                                             {".", "N", "N", "St", "N", "V", ".", "."},
                                                             {".", "Sp", "P", "V", ","},
                                                             {".", "N", "V", "."}};
    for (const auto& s : sentences) counts.AddSequence(s);
    const std::set<std::string> vocabulary = {"I", "M", "D"};
    const CBackoffModel m = NGram::EstimateWittenBell(counts, vocabulary);
    std::set<std::string> words = vocabulary;
    for (const auto& [t, n] : counts.Tokens()) words.insert(t);

    std::vector<Gram> histories = {{}};
    for (const std::string& a : words) {
        histories.push_back({a});
        for (const std::string& b : words) histories.push_back({a, b});
    }
    for (const Gram& h : histories) {
        double sum = 0;
        for (const std::string& w : words) {
            const double p = P(m, h, w);
            EXPECT_GT(p, 0.0);
            sum += p;
        }
        EXPECT_NEAR(sum, 1.0, 1e-9) << (h.empty() ? "" : h[0]) << " " << (h.size() > 1 ? h[1] : "");
    }
}

TEST(WittenBell, AHistoryMetOnlyAtTheStartCarriesItsBackoff) {
    // Two start pads: the pair of pads is never counted as a bigram, yet it
    // is the history of the first trigram.
    CNGramCounts counts;
    counts.AddSequence({"<s>", "<s>", "x", "y"}, 2);
    counts.AddSequence({"<s>", "<s>", "y", "x"}, 2);
    const CBackoffModel m = NGram::EstimateWittenBell(counts, {});
    const NGram::Entry* pads = m.Find({"<s>", "<s>"});
    ASSERT_NE(pads, nullptr);
    EXPECT_NEAR(std::pow(10.0, pads->logBackoff), 0.5, 1e-12);
    EXPECT_NEAR(P(m, {"<s>", "<s>"}, "x") + P(m, {"<s>", "<s>"}, "y") + P(m, {"<s>", "<s>"}, "<s>"), 1.0, 1e-9);
}
