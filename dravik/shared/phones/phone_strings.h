#pragma once
// Questions the stages ask of phone strings, in the lexicon's notation: a
// phone is one character or one character followed by ':' (a: is long a).
#include <string>

namespace Dravik {

// A final a, e, i, o, u, w (the end of "ow"), A or a: counts as a vowel.
bool EndsWithVowel(const std::string& phones);
// A first a, e, i, o or u.
bool StartsWithVowel(const std::string& phones);
// left followed by right with the junction made speakable: a glide between two
// vowels, k for a final c and g for a final g: before o, u or a:. An empty left
// gives an empty result.
std::string JoinPhoneStrings(const std::string& left, const std::string& right);

} // namespace Dravik
