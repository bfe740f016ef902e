#pragma once
// The tagger's tag vocabulary and how a reading's morpheme tags become one
// of its tags. The part-of-speech model builder uses the same functions, so
// the tags a model is trained on are the tags the search looks up.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Dravik {

constexpr int kPosTagCount = 35;
// A tag's number is its place; the model file names tags by number only.
extern const std::array<const char*, kPosTagCount> PosTagTable;
// The guesses offered to a word the lexicon did not analyse, in this order.
extern const std::array<const char*, 4> OpenClassTagTable;

constexpr int kCommaTag = 0;    // "," also stands for "[C]" and "[P]"
constexpr int kSentenceTag = 1; // "." also pads the sentence and stands for "[S]"

// The number of a tag of PosTagTable, or -1.
int FindPosTag(std::string_view tag);

// Folds the next morpheme's tag into a word's running tag: a noun after a
// pronoun keeps the pronoun; a bound morpheme ("!...") is appended after
// "+"; any other morpheme's tag replaces the running one.
std::string CombineTags(const std::string& running, const std::string& next);

// The tagger's tag for a folded tag: each part before a "+" by its first
// letter, the rest by its class ("Vmi", "Pp", "N"); any marker "[..." gives
// ",". "Nc-p" gives "N", "Nc-s+!Pp1-s---y" gives "N+!P".
std::string NormalizeTag(const std::string& tag);

// A group's morpheme tags folded into one: the first without a leading "!"
// (a wildcard indicative "V*i..." becoming the copula "Vci..."), then each
// further one by CombineTags.
std::string FoldMorphemeTags(const std::vector<std::string>& tags);

} // namespace Dravik
