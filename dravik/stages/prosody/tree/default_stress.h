#pragma once
// The stressed syllable of a word whose phone string carries no stress mark,
// from its part-of-speech tag: Persian words are stressed on the last
// syllable, with the exceptions the tags tell (verb prefixes and preverbs,
// negation, clitics, enclitic forms).
#include <cstdint>
#include <string>

#include "dravik/stages/prosody/structures/word.h"

namespace nsDSP {

// The number of the characters a, A, e, o, u and i: the string's syllables.
int32_t CountVowelLetters(const std::string& phones);

// 1-based stressed-syllable numbers; -1 for an unstressed word (and for a
// word without tag or phones).
int32_t StressOfVerb(const CWord& word);
int32_t StressOfNumber(const CWord& word);
int32_t StressOfNoun(const CWord& word);

// The rule that applies to word, by its tag; -1 when none does or the word has
// no tag or phones.
int32_t DefaultStress(const CWord& word);

} // namespace nsDSP
