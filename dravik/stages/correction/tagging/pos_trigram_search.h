#pragma once
// The tagger's search over the trigram model: homophones pruned, each word's
// readings made candidates, a second-order Viterbi search for the best tag
// sequence, and per word only the readings of the chosen tag kept (or, for a
// word the lexicon did not know, the chosen guess written as its tag).
#include <cstdint>
#include <vector>

#include "dravik/stages/correction/tagging/pos_candidates.h"
#include "dravik/stages/correction/tagging/pos_search.h"

class CLogger;

namespace Dravik {

class CPosModel;

class CPosTrigramSearch : public IPosSearch {
public:
    // logger is the tagger's own field, read when a step logs a failure.
    CPosTrigramSearch(const CPosModel& model, CLogger* const& logger) : model_(model), logger_(logger) {}

    // Texts thrown by the search leave it.
    void Run(CProcessText& sentence) override;

    // The steps of Run; each of the two that rewrite words logs what it
    // catches and ends.
    void PruneHomophones(CProcessText& sentence);
    void BuildCandidates(const CProcessText& sentence);
    bool SearchCorrectPOS();
    // The second half of the search: the chosen candidates from the
    // back-pointers the first half left. Throws on inconsistent ones.
    void BackTrack();
    void ApplyChosenTags(CProcessText& sentence);
    void ClearSearchState();

    std::vector<CStreamObject> m_vcStreamObjects;
    // Per word, the index of the chosen candidate at its position.
    std::vector<int32_t> chosen;

private:
    const CPosModel& model_;
    CLogger* const& logger_;
};

} // namespace Dravik
