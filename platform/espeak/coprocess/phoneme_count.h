#pragma once
// What eSpeak's phonemes of a text come to: their characters, and those of
// its longest word; the marks of a change of language ("(en)") do not count.
#include <cstddef>

namespace kel::espeak {

struct PhonemeCount {
    size_t total = 0;
    size_t longestWord = 0;
};

// Adds the phonemes of one answer of espeak_TextToPhonemes (null: none).
void CountPhonemes(const char* phonemes, PhonemeCount& count);

} // namespace kel::espeak
