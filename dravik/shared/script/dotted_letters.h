#pragma once
// Single letters joined by dots ("ق.ظ", "ج.ا.ا", "ص.ب."): an abbreviation,
// one word read letter by letter, where a dot inside a longer word is read
// out ("noqte").
#include <string_view>

namespace Dravik {

inline constexpr wchar_t kFullStop = L'.';

// Letter, dot, letter and so on, with at least one dot between two letters
// and at most one after the last letter.
constexpr bool IsDottedLetters(std::wstring_view text) {
    if (text.size() < 3) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] == kFullStop) != (i % 2 == 1)) return false;
    return true;
}

} // namespace Dravik
