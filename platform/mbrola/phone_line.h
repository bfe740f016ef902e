#pragma once
// One line of MBROLA input: a phone with its duration and pitch points, a
// ratio command (";; T = x" durations, ";; F = x" pitch), the "#" flush, or
// nothing (blank lines and ";" comments).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kel::mbrola {

struct PhoneLine {
    enum class Kind { Nothing, Phone, TimeRatio, PitchRatio, Flush, Error } kind = Kind::Nothing;
    std::string name;
    double durationMs = 0;
    std::vector<std::pair<double, double>> points; // position in percent, pitch in Hz
    double ratio = 1;
    std::string error;

    static PhoneLine Parse(std::string_view line);
};

} // namespace kel::mbrola
