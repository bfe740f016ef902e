#include "dravik/stages/prosody/structures/phrase.h"

#include "dravik/stages/prosody/tree/tag_features.h"

namespace nsDSP {
namespace {

int32_t SyllableCount(const CWordList& words, int32_t w) {
    if (w < 0 || static_cast<size_t>(w) >= words.size()) return 0;
    return static_cast<int32_t>(words[static_cast<size_t>(w)].syllables.size());
}

} // namespace

void CPPhrase::AdvanceCursor(const CWordList& words, int32_t w, int32_t s) {
    if (cursorSyllable == -1) cursorWord = firstWord;
    const int32_t g = cursorWord;
    const int32_t c = cursorSyllable;
    if (w == g && s == c) return;
    if (w != g) {
        for (int32_t k = w; k > g; --k) {
            if (k < 0 || static_cast<size_t>(k) >= words.size()) continue;
            const CWord& word = words[static_cast<size_t>(k)];
            cursorSyllables += k == w ? s : SyllableCount(words, k);
            if (!IsRealWord(word)) continue;
            ++cursorWords;
            if (word.stressNumber == -1) continue;
            if (k != w || s >= word.stressNumber - 1) ++cursorStressed;
        }
        cursorSyllables += SyllableCount(words, g) - c - 1;
    } else {
        cursorSyllables += s - c;
    }
    if (w >= 0 && static_cast<size_t>(w) < words.size()) {
        const int32_t k = words[static_cast<size_t>(w)].stressNumber;
        if (k != -1) {
            if (k - 1 <= c && k - 1 > s && c > 0) --cursorStressed;
            if (k - 1 > c && k - 1 <= s) ++cursorStressed;
        }
    }
    cursorWord = w;
    cursorSyllable = s;
}

} // namespace nsDSP
