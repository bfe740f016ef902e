#include "engines/sembrel/engine/long_phone_lines.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/text/numbers.h"

namespace sembrel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The field at or after at (empty at the end of the line); at moves past it.
std::string_view NextField(std::string_view line, size_t& at) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    const size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    return line.substr(start, at - start);
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t at = 0;
    for (std::string_view field = NextField(line, at); !field.empty(); field = NextField(line, at))
        out.push_back(field);
    return out;
}

// Whether the line's duration (its second field) is above longestMs: the
// common line is decided here without taking it apart.
bool LongerThan(std::string_view line, double longestMs) {
    size_t at = 0;
    const std::string_view name = NextField(line, at);
    if (name.empty() || name[0] == ';' || name[0] == '#') return false;
    const std::optional<double> duration = kel::text::ToDouble(NextField(line, at));
    return duration && std::isfinite(*duration) && *duration > longestMs;
}

std::string Number(double value) {
    char text[32];
    const double rounded = std::round(value * 100) / 100;
    auto end = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed,
                             rounded == std::floor(rounded) ? 0 : 2);
    return std::string(text, end.ptr);
}

using Points = std::vector<std::pair<double, double>>; // position in percent, pitch

// The pitch at a position, straight between the points, level beyond them.
double PitchAt(const Points& points, double at) {
    if (at <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        const auto& [p1, f1] = points[i];
        const auto& [p0, f0] = points[i - 1];
        if (at <= p1) return p1 > p0 ? f0 + (f1 - f0) * (at - p0) / (p1 - p0) : f1;
    }
    return points.back().second;
}

// The line split, or none when it is no phone line too long to take.
std::optional<std::string> Split(std::string_view line, double longestMs) {
    if (!LongerThan(line, longestMs)) return std::nullopt;
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 2 || fields[0][0] == ';' || fields[0][0] == '#' || fields.size() % 2 != 0) return std::nullopt;
    const std::optional<double> duration = kel::text::ToDouble(fields[1]);
    if (!duration || !std::isfinite(*duration) || *duration <= longestMs) return std::nullopt;
    Points points;
    for (size_t i = 2; i + 1 < fields.size(); i += 2) {
        const auto position = kel::text::ToDouble(fields[i]), pitch = kel::text::ToDouble(fields[i + 1]);
        if (!position || !pitch) return std::nullopt; // not a line MBROLA reads either
        points.emplace_back(*position, *pitch);
    }
    const double count = std::ceil(*duration / longestMs);
    if (count > 100000) return std::nullopt; // no speech: left as it is
    const auto pieces = static_cast<long long>(count);
    const std::string name(fields[0]);
    std::string out;
    double done = 0;
    for (long long i = 0; i < pieces; ++i) {
        const double end = std::round(*duration * static_cast<double>(i + 1) / static_cast<double>(pieces));
        const double from = 100.0 * done / *duration, to = 100.0 * end / *duration;
        out += name + " " + Number(end - done);
        if (!points.empty()) {
            out += " 0 " + Number(PitchAt(points, from));
            for (const auto& [position, pitch] : points)
                if (position > from && position < to)
                    out += " " + Number(100.0 * (position - from) / (to - from)) + " " + Number(pitch);
            out += " 100 " + Number(PitchAt(points, to));
        }
        out += "\n";
        done = end;
    }
    return out;
}

} // namespace

std::optional<std::string> SplitLongPhoneLines(std::string_view lines, double longestMs) {
    if (!(longestMs >= 1)) return std::nullopt;
    // Copied only from the first line that is split on.
    std::string out;
    bool changed = false;
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find('\n', at);
        const size_t next = end == std::string_view::npos ? lines.size() : end + 1;
        const std::string_view line = lines.substr(at, (end == std::string_view::npos ? lines.size() : end) - at);
        if (std::optional<std::string> split = Split(line, longestMs)) {
            if (!changed) out.assign(lines.substr(0, at));
            out += *split;
            changed = true;
        } else if (changed) {
            out += lines.substr(at, next - at);
        }
        at = next;
    }
    if (!changed) return std::nullopt;
    return out;
}

} // namespace sembrel
