#pragma once
// Text that form KC leaves as it is, told without ICU: every character one
// that the table below knows to pass the form's quick check, and combining
// marks in the order the form puts them in.
#include <cstdint>

namespace kel::normaliz {

// True only when the text is certainly in form KC; false means "ask ICU".
bool IsStableInFormKc(const wchar_t* text, int32_t length);

// The table's answer for one character: whether it passes form KC's quick
// check on its own, and its combining class.
bool KnownStableInFormKc(uint32_t c, uint8_t& combiningClass);

} // namespace kel::normaliz
