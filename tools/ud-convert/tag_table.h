#pragma once
// The project's positional part-of-speech tags for the words of the two
// Persian treebanks. One table maps PerDT's and Seraji's XPOS (with the UPOS
// where an XPOS serves two classes) to a kind of tag; the kind's builder reads
// the word's features and form for the places the lexicon's tags fill
// (person, number, mood, tense, negation), writing them as the lexicon does.
#include <string>
#include <string_view>

#include "tools/ud-convert/conllu_reader.h"

namespace UdCorpus {

// The word's tag without the ezafe. bound: the word is a later part of a
// written word (a clitic such as the possessive "ش"), which takes the clitic
// form of its tag; the caller adds the leading "!".
std::string ProjectTag(const UdWord& word, bool bound);

// The tag with the ezafe mark "g" at its category's place (N and M 4, A and P
// 5, R 7), or an empty text when the category has no such place.
std::string WithEzafe(const std::string& tag);

// Marker tags of punctuation as the morphology writes them: "[S]" for a text
// holding "?", "." or "؟", "[C]" for "," or "،", else "[P]".
std::string PunctuationTag(std::string_view text);

} // namespace UdCorpus
