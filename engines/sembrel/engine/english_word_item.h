#pragma once
// An English word node as an item of the English synthesizer's queue: the
// node's own text, of the length the analysis gave it (characters of that
// text, which fragment preparation leaves as they are).
#include "dravik/dravik.h"
#include "engines/sembrel/eloquence/english_item.h"

namespace sembrel {

inline EnglishItem EnglishWordItem(const WordNode& word, const SPVSTATE& state) {
    EnglishItem item;
    item.state = state;
    item.text = word.text;
    item.length = word.length;
    item.sourceOffset = word.sourceOffset;
    return item;
}

} // namespace sembrel
