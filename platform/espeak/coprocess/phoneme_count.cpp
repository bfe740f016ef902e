#include "platform/espeak/coprocess/phoneme_count.h"

#include <algorithm>

namespace kel::espeak {

void CountPhonemes(const char* phonemes, PhonemeCount& count) {
    size_t word = 0;
    bool language = false;
    for (const char* c = phonemes; c && *c; ++c) {
        if (*c == '(') language = true;
        if (!language && *c != ' ' && *c != '\n') {
            ++count.total;
            count.longestWord = std::max(count.longestWord, ++word);
        } else if (!language) {
            word = 0;
        }
        if (*c == ')') language = false;
    }
}

} // namespace kel::espeak
