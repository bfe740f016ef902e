#include "tools/lts-train/model_estimate.h"

#include <set>

#include "dravik/stages/correction/pronunciation/lts_model_format.h"
#include "tools/ngram/witten_bell.h"

namespace LtsTraining {

LtsModelSource EstimateModel(const CTrainingSet& set) {
    const std::string start = LtsModelFormat::kStartOfWord;
    const std::string end = LtsModelFormat::kEndOfWord;
    NGram::CNGramCounts counts;
    for (const auto& units : set.Sequences()) {
        std::vector<std::string> tokens {end, start};
        tokens.insert(tokens.end(), units.begin(), units.end());
        tokens.push_back(end);
        tokens.push_back(end);
        counts.AddSequence(tokens, 2);
    }
    LtsModelSource model;
    model.groups = set.Groups();
    std::set<std::string> vocabulary {start, end, kAlefMaddaUnit, kJoinerUnit};
    for (const auto& group : model.groups)
        for (const auto& member : group) vocabulary.insert(member.unit);
    const NGram::CBackoffModel estimate = NGram::EstimateWittenBell(counts, vocabulary);
    for (const auto& [gram, entry] : estimate.grams[0])
        model.unigrams.push_back({gram[0], static_cast<float>(entry.logProb), static_cast<float>(entry.logBackoff)});
    for (const auto& [gram, entry] : estimate.grams[1])
        model.bigrams.push_back(
            {gram[0], gram[1], static_cast<float>(entry.logProb), static_cast<float>(entry.logBackoff)});
    for (const auto& [gram, entry] : estimate.grams[2])
        model.trigrams.push_back({gram[0], gram[1], gram[2], static_cast<float>(entry.logProb)});
    return model;
}

} // namespace LtsTraining
