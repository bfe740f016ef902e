#pragma once
// What the ezafe tree asks of a part-of-speech tag: a number for its
// category, and three numbered attributes read at fixed places of the
// positional tag (the same places the prosody reads).
#include <cstdint>
#include <string>
#include <string_view>

namespace Dravik {

// "N" 10, "V" 11, "A" 12, "P" 13, "D" 14, "R" 15, "S" 16, "C" 17, "M" 18,
// "Y" 19, "I" 20, "," 21, "." 22, "@" 23, "!" 24, "!V..." 25; anything else,
// the empty tag and "X" (no word there) -1.
int32_t EzafeTagCode(std::string_view tag);

// Attribute 1 (the subclass), 2 (number or degree) or 3 (the last place a
// category marks) of a tag without its leading "@" or "!"; -1 when the tag
// has no such attribute.
int32_t EzafeTagAttribute(std::string_view tag, int attribute);

// Punctuation markers as the ezafe reads them: "[C]" and "[P]" are ",";
// "[S]", "[D]" and "[¶]" are "."; any other tag stays.
std::string NormalizeEzafeTag(const std::string& tag);

// The tag stands for a comma or a sentence end.
inline bool IsEzafePunctuation(std::string_view tag) { return tag == "," || tag == "."; }

} // namespace Dravik
