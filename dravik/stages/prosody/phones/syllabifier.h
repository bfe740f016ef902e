#pragma once
// Cuts a word's phonemes into syllables: every vowel is a nucleus, a later
// syllable starts with the one consonant before its nucleus, and a pause
// inside the word closes the syllable before it.
#include <cstdint>

#include "dravik/stages/prosody/structures/phoneme.h"
#include "dravik/stages/prosody/structures/syllable.h"

namespace nsDSP {

// Empties syllables and fills it; writes each phoneme's syllable index (-1 for
// the phonemes no syllable takes). stressNumber is 1-based, -1 for none.
void Syllabify(CSyllableList& syllables, CPhonemeList& phonemes, int32_t stressNumber);

} // namespace nsDSP
