#pragma once
// Reads a phone string in the lexicon's notation ("keta:b^": a phone is one
// character or one character and ':', "ow" is the diphthong, '^' follows the
// stressed syllable) into phonemes.
#include <cstdint>
#include <string>
#include <string_view>

#include "dravik/stages/prosody/structures/phoneme.h"

namespace nsDSP {

// Empties phonemes and fills it from phones. stressNumber becomes the 1-based
// number of the vowel the last '^' follows, 0 when it follows no vowel yet,
// -1 without a '^'. A character that is no phone code becomes a pause.
void PhoneStringToPhonemes(const std::string& phones, CPhonemeList& phonemes, int32_t& stressNumber);

// The characters of phones that are neither a phone code of the table nor
// ':' or '^' (each once, in the order met, a blank between them); empty
// when every phone can be said. A user's dictionary entry with any would
// be read with pauses in their place.
std::string UnknownPhones(std::string_view phones);

} // namespace nsDSP
