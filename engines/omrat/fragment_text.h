#pragma once
// What Eloquence is given of a fragment: its text as one byte a character,
// and a bookmark's name as an index number.
#include <cstddef>
#include <cstdint>

namespace omrat {

// Writes the first `length` characters of `text` into `out` as ISO 8859-1
// (the bytes eciAddText takes) and closes it with a zero byte at `length`, so
// `out` must hold length + 1 bytes. A character Latin-1 has not becomes '?';
// a zero character ends the text there, as a C string would.
void ToLatin1(const wchar_t* text, size_t length, char* out);

// The leading decimal number of a bookmark's name (leading blanks and a sign
// allowed), held to the 32-bit range; 0 when it has no digits.
int32_t BookmarkIndex(const wchar_t* name);

} // namespace omrat
