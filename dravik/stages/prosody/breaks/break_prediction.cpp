#include "dravik/stages/prosody/breaks/break_prediction.h"

#include "dravik/stages/prosody/tree/tag_features.h"

namespace nsDSP {

void CBreakPrediction::SetBreakLevels(CWordList& words) const {
    // Walked from the end: whether the marker words in a row that start
    // after each word hold a sentence end. A row of them is one boundary,
    // the strongest of them.
    bool rowEndsSentence = false;
    for (size_t i = words.size(); i-- > 0;) {
        CWord& word = words[i];
        word.breakLevel = BreakLevel::kNone;
        if (i + 1 < words.size() && words[i + 1].posCode > PosCode::kFirstMarker)
            word.breakLevel = rowEndsSentence ? BreakLevel::kSentence : BreakLevel::kPhrase;
        if (i + 1 == words.size()) word.breakLevel = BreakLevel::kSentence;
        rowEndsSentence = word.posCode > PosCode::kFirstMarker &&
                          (word.posCode == PosCode::kSentenceEnd || rowEndsSentence);
    }
}

} // namespace nsDSP
