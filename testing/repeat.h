#pragma once
// A text made of one piece over and over, for tests of long inputs.
#include <cstddef>
#include <string>

namespace kel::testing {

template <typename Char>
std::basic_string<Char> Repeat(const std::basic_string<Char>& unit, size_t times) {
    std::basic_string<Char> text;
    text.reserve(unit.size() * times);
    for (size_t i = 0; i < times; ++i) text += unit;
    return text;
}

template <typename Char>
std::basic_string<Char> Repeat(const Char* unit, size_t times) {
    return Repeat(std::basic_string<Char>(unit), times);
}

} // namespace kel::testing
