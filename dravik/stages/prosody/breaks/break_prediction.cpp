#include "dravik/stages/prosody/breaks/break_prediction.h"

#include "dravik/stages/prosody/tree/tag_features.h"

namespace nsDSP {

void CBreakPrediction::SetBreakLevels(CWordList& words) const {
    for (size_t i = 0; i < words.size(); ++i) {
        CWord& word = words[i];
        word.breakLevel = BreakLevel::kNone;
        if (i + 1 < words.size() && words[i + 1].posCode > PosCode::kFirstMarker) {
            const bool sentenceEnd = words[i + 1].posCode == PosCode::kSentenceEnd;
            word.breakLevel = sentenceEnd ? BreakLevel::kSentence : BreakLevel::kPhrase;
        }
        if (i + 1 == words.size()) word.breakLevel = BreakLevel::kSentence;
    }
}

} // namespace nsDSP
