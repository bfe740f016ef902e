#pragma once
// Questions the stages ask of phone strings, in the lexicon's notation: a
// phone is one character or one character followed by ':' (a: is long a).
#include <string>
#include <string_view>

namespace Dravik {

// A final a, e, i, o, u, w (the end of "ow"), A or a: counts as a vowel.
bool EndsWithVowel(std::string_view phones);
// A first a, e, i, o or u.
bool StartsWithVowel(std::string_view phones);
// left followed by right with the junction made speakable: a glide between two
// vowels, k for a final c and g for a final g: before o, u or a:. An empty left
// gives an empty result.
std::string JoinPhoneStrings(const std::string& left, const std::string& right);
// The same join made in left itself, which stays empty when it is: a reading
// built piece by piece grows in place instead of being copied for each piece.
void AppendPhoneString(std::string& left, std::string_view right);

} // namespace Dravik
