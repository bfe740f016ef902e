#pragma once
// Number parsing and printing that never depends on the process locale:
// a host program may set any locale, and our files must read the same.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kel::text {

struct ParsedInteger {
    int64_t value = 0;   // saturated to the int64 range
    size_t consumed = 0; // characters read, 0 when no digit was found
};

// strtol-like: leading blanks, an optional sign, then digits. Base 0 accepts
// a "0x" (hex), "0o" (octal) or "0b" (binary) prefix and is decimal otherwise.
ParsedInteger ParseInteger(std::wstring_view text, int base = 10);
ParsedInteger ParseInteger(std::string_view text, int base = 10);

// The whole text (after trimming blanks) must be a number.
std::optional<int64_t> ToInteger(std::string_view text, int base = 10);
std::optional<double> ToDouble(std::string_view text);
std::optional<double> ToDouble(std::wstring_view text);

std::string FormatInteger(int64_t value);
// Shortest text that reads back as the same double ("0.5", "3", "1e-07").
std::string FormatDouble(double value);

} // namespace kel::text
