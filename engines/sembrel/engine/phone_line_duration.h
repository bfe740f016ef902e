#pragma once
// How long a text of MBROLA phoneme lines lasts at the normal rate: the sum
// of the durations of its phone lines ("phone duration [position pitch]...").
// Comment and ratio lines (";"), flush lines ("#") and blank lines take no
// time; a line whose duration is not a number counts as 0.
#include <string_view>

namespace sembrel {

double PhoneLinesDurationMs(const char* text);
double PhoneLinesDurationMs(std::string_view text);

// Whether the lines hold no phone but the pause "_": a punctuation mark that
// carries its sentence's pause (after an English word) is no word to hear.
bool OnlyPauses(const char* text);

} // namespace sembrel
