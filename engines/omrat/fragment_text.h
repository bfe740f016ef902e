#pragma once
// What Eloquence is given of a fragment: its text as one byte a character,
// and a bookmark's name as an index number.
#include <cstddef>
#include <cstdint>
#include <string>

namespace omrat {

// The first `length` characters of `text` as ISO 8859-1, the bytes
// eciAddText takes: a Latin letter Latin-1 has not becomes its base letter,
// any other character it has not '?'; a NUL or a combining mark is left out,
// so the text goes on after it.
std::string ToLatin1(const wchar_t* text, size_t length);

// The leading decimal number of a bookmark's name (leading blanks and a sign
// allowed), held to the 32-bit range; 0 when it has no digits.
int32_t BookmarkIndex(const wchar_t* name);

} // namespace omrat
