#pragma once
// The consonant each letter stands for, in the lexicon's notation, as the
// check of written vowel marks looks for it in a reading's phones.
#include <string>

namespace Dravik {

// The letter's phone, or an empty text for a letter that is no consonant.
std::string GetLetterPhone(wchar_t letter);

} // namespace Dravik
