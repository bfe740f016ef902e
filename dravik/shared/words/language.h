#pragma once
// A word's language as the stages keep it. The ids are the ones the word
// nodes report (dravik.h); undecided is 0xFFFF there and -1 here.
#include <cstdint>

#include "dravik/dravik.h"

namespace Dravik {

constexpr int16_t kPersian = DRAVIK_LANGUAGE_PERSIAN;
constexpr int16_t kEnglish = DRAVIK_LANGUAGE_ENGLISH;
constexpr int16_t kUndecided = -1;

} // namespace Dravik
