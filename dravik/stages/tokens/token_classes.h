#pragma once
// The classes the character map gives characters. Each is the code of the
// one-character tag the tokeniser writes on the words of that class.
#include <cstdint>

namespace Dravik::TokenClass {

constexpr uint16_t kPersianLetters = '!'; // letters of a Persian word; the letter rules apply
constexpr uint16_t kPersianDigits = '+';  // always Persian; a "." after them does not end a sentence
constexpr uint16_t kLatinLetters = '@';   // English
constexpr uint16_t kNumber = '#';         // read in the language the digits option gives
constexpr uint16_t kPunctuation = '$';    // every character a token of its own
constexpr uint16_t kSeparator = '-';      // makes no word, but counts for positions
constexpr uint16_t kUnlisted = 'c';       // not in the map

} // namespace Dravik::TokenClass
