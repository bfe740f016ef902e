#pragma once
// The text of a markup fragment without its tags: every "<...>" is taken out
// and the text between and after the tags stays. Only the fragment's own
// characters are read. A ">" with no "<" since the previous tag, and an
// unclosed "<" at the end, are ordinary text.
#include <cstddef>

namespace sembrel {

// A new heap text (delete[]) of exactly its length plus a closing null
// character, its length in strippedLength (it may hold null characters of
// its own); null when it cannot be allocated.
wchar_t* StripMarkup(const wchar_t* text, size_t length, size_t& strippedLength);

} // namespace sembrel
