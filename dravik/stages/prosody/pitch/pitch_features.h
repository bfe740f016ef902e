#pragma once
// The context features the pitch trees ask about one syllable target: 73
// integers I0 to I72 and 12 reals R0 to R11 describing the syllable and its
// neighbours in the phrase, its word and two words either side, its clause,
// phrase and sentence, and the target's durations and the accent predicted
// before it. A pitch tree's integer slots take I0 to I72 in slot order and its
// real slots R0 to R11; the order and the definitions are the contract with
// every pitch tree.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dravik/stages/prosody/structures/word.h"

namespace nsDSP {

constexpr size_t kPitchIntegerCount = 73;
constexpr size_t kPitchRealCount = 12;
using PitchIntegers = std::array<int32_t, kPitchIntegerCount>;
using PitchReals = std::array<double, kPitchRealCount>;

// The name of each feature, as the tree sources and the feature dump write it.
extern const std::array<std::string_view, kPitchIntegerCount> kPitchIntegerNames;
extern const std::array<std::string_view, kPitchRealCount> kPitchRealNames;

// A word ends its phrase when a break follows it or it is the utterance's
// last word; it begins one when it is the first word or follows such a word.
bool EndsPhrase(const CWordList& words, int32_t w);
bool BeginsPhrase(const CWordList& words, int32_t w);

// One syllable back or on from syllable s of word w without leaving the
// phrase, across into the neighbouring word when it has syllables; false (and
// s and w as they were) when there is none.
bool PrevSyllableInPhrase(const CWordList& words, int32_t& s, int32_t& w);
bool NextSyllableInPhrase(const CWordList& words, int32_t& s, int32_t& w);

} // namespace nsDSP
