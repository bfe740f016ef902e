#pragma once
// The positions the tagger's search runs over: two opening positions, one
// per word holding a candidate for each of its readings (or the four
// open-class guesses for a word the lexicon did not analyse), and two
// closing positions.
#include <cstdint>
#include <string>
#include <vector>

#include "dravik/shared/pipeline/process_text.h"

namespace Dravik {

class CPosModel;

enum CandidateState : uint8_t {
    kPlainCandidate = 0,
    kLastOfItsTag = 1,    // the last of several candidates with one tag at a position
    kEarlierOfItsTag = 2, // an earlier one of those: the search passes it over
    kOpenClassGuess = 3,
};

struct CAmbiguateWord {
    int32_t tag = -1;
    uint8_t state = kPlainCandidate;
    // Per candidate of the previous position: the best path score ending in
    // (that candidate, this one), and the candidate two positions back on it.
    std::vector<double> scores;
    float emission = 0.0f;
    std::vector<int32_t> backPointers;
};

struct CStreamObject {
    std::vector<CAmbiguateWord> vcAmbiguateWords;
};

// A reading's log probability: its morphemes' together, so that a split into
// rarer parts does not come for free.
float GroupEmission(const CWordResult& word, size_t g);

// The word's readings as the search sees them: each group's morpheme tags
// folded, normalised and looked up in the model.
std::vector<CStreamObject> BuildCandidates(const CProcessText::WordList& words, const CPosModel& model);

// Within each word position (and the closing one), candidates sharing a tag
// are told apart: the last one is searched for them all. Open-class guesses
// keep their state. A position left without candidates gets one of no tag.
void MarkRepeatedTags(std::vector<CStreamObject>& positions);

} // namespace Dravik
