#pragma once
// Reads a phone string in the lexicon's notation ("keta:b^": a phone is one
// character or one character and ':', "ow" is the diphthong, '^' follows the
// stressed syllable) into phonemes.
#include <cstdint>
#include <string>

#include "dravik/stages/prosody/structures/phoneme.h"

namespace nsDSP {

// Empties phonemes and fills it from phones. stressNumber becomes the 1-based
// number of the vowel the last '^' follows, 0 when it follows no vowel yet,
// -1 without a '^'. A character that is no phone code becomes a pause.
void PhoneStringToPhonemes(const std::string& phones, CPhonemeList& phonemes, int32_t& stressNumber);

} // namespace nsDSP
