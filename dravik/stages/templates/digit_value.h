#pragma once
// Values of digits in any script. Persian text writes numbers in Persian,
// Arabic-Indic or ASCII digits (and pasted text may hold others), and the
// C library's conversions read only ASCII digits; these read every Unicode
// decimal-digit block alike.
#include <cstdint>
#include <string>
#include <string_view>

namespace Dravik {

// 0 to 9 for a decimal digit of any Unicode block, -1 for anything else.
int DigitValue(wchar_t c);

// Base-10 value of a text: leading white space is skipped, one sign is
// accepted, digits of any block are read up to the first other character,
// and the value saturates at the limits of a 32-bit signed integer. A text
// without digits has the value 0.
int32_t DigitTextValue(std::wstring_view text);

// The text with every decimal digit, of whatever script, written as its
// ASCII digit; other characters stay as they are.
std::wstring ToAsciiDigits(std::wstring_view text);

} // namespace Dravik
