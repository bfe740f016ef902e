#pragma once
// The break level after every word, by rule: the word before a marker word
// ("[C]", "[S]", "[P]") carries the marker's boundary (of marker words in a
// row, the strongest), and the utterance's last word ends it. The voice folder's Break.mdl and Break.dat are not read.
#include "dravik/stages/prosody/structures/word.h"

namespace nsDSP {

namespace BreakLevel {
constexpr int16_t kNone = -1;
constexpr int16_t kPhrase = 2;
constexpr int16_t kSentence = 3;
} // namespace BreakLevel

class CBreakPrediction {
public:
    // Per-utterance reset; the rules keep nothing from one utterance to the next.
    void Reset() {}
    void SetBreakLevels(CWordList& words) const;
};

} // namespace nsDSP
