#pragma once

namespace Dravik {

// Trims a writable, null-terminated wide text in place: tab, line feed,
// carriage return, blank and U+200C (the joiner of compound words) are skipped
// at the start and cut at the end by writing the terminating zero after the
// last other character. Returns a pointer into the same buffer; a text made
// only of such characters becomes empty.
wchar_t* TrimWhiteSpace(wchar_t* text);

// Whether TrimWhiteSpace removes c at an end of a text.
bool IsTrimmedWhiteSpace(wchar_t c);

} // namespace Dravik
