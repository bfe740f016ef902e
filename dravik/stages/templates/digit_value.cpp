#include "dravik/stages/templates/digit_value.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Dravik {

namespace {

// The zero of every block of ten decimal digits (general category Nd) of
// Unicode 15; each block holds its digits 0 to 9 in order.
constexpr uint32_t kDigitZeros[] = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,  0x0C66,  0x0CE6,
    0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,  0x19D0,  0x1A80,
    0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,
    0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0,
    0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};

bool IsLeadingSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

} // namespace

int DigitValue(wchar_t c) {
    const uint32_t code = static_cast<uint32_t>(c);
    // The last block whose zero is not above the character.
    const auto next = std::upper_bound(std::begin(kDigitZeros), std::end(kDigitZeros), code);
    if (next == std::begin(kDigitZeros)) return -1;
    const uint32_t zero = *(next - 1);
    return code - zero < 10 ? static_cast<int>(code - zero) : -1;
}

int32_t DigitTextValue(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && IsLeadingSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
        negative = text[i] == L'-';
        ++i;
    }
    // Accumulated as a negative number, whose range holds the lowest value.
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0) break;
        value = std::max(value * 10 - digit, kLowest - 1);
    }
    if (negative) return static_cast<int32_t>(std::max(value, kLowest));
    return static_cast<int32_t>(std::min(-value, kHighest));
}

std::wstring ToAsciiDigits(std::wstring_view text) {
    std::wstring result(text);
    for (wchar_t& c : result) {
        const int digit = DigitValue(c);
        if (digit >= 0) c = static_cast<wchar_t>(L'0' + digit);
    }
    return result;
}

} // namespace Dravik
