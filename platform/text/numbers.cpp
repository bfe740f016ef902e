#include "platform/text/numbers.h"

#include <charconv>
#include <limits>

namespace kel::text {
namespace {

template <typename Char>
bool IsBlank(Char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

template <typename Char>
int DigitValue(Char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

template <typename Char>
ParsedInteger Parse(std::basic_string_view<Char> s, int base) {
    ParsedInteger r;
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (base == 0) {
        base = 10;
        if (i + 1 < s.size() && s[i] == '0') {
            Char p = s[i + 1];
            int prefixed = (p == 'x' || p == 'X') ? 16 : (p == 'o' || p == 'O') ? 8 : (p == 'b' || p == 'B') ? 2 : 0;
            if (prefixed && i + 2 < s.size() && DigitValue(s[i + 2]) < prefixed) {
                base = prefixed;
                i += 2;
            }
        }
    }
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t value = 0;
    bool any = false;
    while (i < s.size()) {
        int d = DigitValue(s[i]);
        if (d >= base) break;
        any = true;
        if (value <= (limit - d) / base)
            value = value * base + d;
        else
            value = limit;
        ++i;
    }
    if (!any) return {};
    r.consumed = i;
    r.value = negative ? (value == limit ? std::numeric_limits<int64_t>::min() : -int64_t(value)) : int64_t(value);
    return r;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

ParsedInteger ParseInteger(std::wstring_view text, int base) { return Parse(text, base); }
ParsedInteger ParseInteger(std::string_view text, int base) { return Parse(text, base); }

std::optional<int64_t> ToInteger(std::string_view text, int base) {
    text = Trim(text);
    ParsedInteger r = Parse(text, base);
    if (r.consumed == 0 || r.consumed != text.size()) return std::nullopt;
    return r.value;
}

std::optional<double> ToDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> ToDouble(std::wstring_view text) {
    std::string narrow;
    for (wchar_t c : text) {
        if (c > 0x7F) return std::nullopt;
        narrow += static_cast<char>(c);
    }
    return ToDouble(narrow);
}

std::string FormatInteger(int64_t value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

std::string FormatDouble(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

} // namespace kel::text
