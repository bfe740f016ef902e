#include "dravik/stages/prosody/structures/clause.h"

#include "dravik/stages/prosody/tree/tag_features.h"

namespace nsDSP {

void CClause::CountUpTo(int32_t w, const CWordList& words, int32_t& realWords, int32_t& syllables, int32_t& stressed) {
    if (cursorWord == -1) cursorWord = firstWord - 1;
    if (w != cursorWord) {
        for (int32_t k = w; k > cursorWord; --k) {
            if (k < 0 || static_cast<size_t>(k) >= words.size()) continue;
            const CWord& word = words[static_cast<size_t>(k)];
            if (!IsRealWord(word)) continue;
            ++cursorWords;
            cursorSyllables += static_cast<int32_t>(word.syllables.size());
            if (word.stressNumber != -1) ++cursorStressed;
        }
        cursorWord = w;
    }
    realWords = cursorWords;
    syllables = cursorSyllables;
    stressed = cursorStressed;
}

void CClause::CountRemaining(int32_t& realWords, int32_t& syllables, int32_t& stressed) const {
    realWords = realWordTotal - cursorWords;
    syllables = syllableTotal - cursorSyllables;
    stressed = stressedWordTotal - cursorStressed;
}

} // namespace nsDSP
