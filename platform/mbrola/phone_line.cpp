#include "platform/mbrola/phone_line.h"

#include <algorithm>
#include <cmath>

#include "platform/text/numbers.h"

namespace kel::mbrola {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

bool Finite(std::string_view text, double& out) {
    auto v = text::ToDouble(text);
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

} // namespace

PhoneLine PhoneLine::Parse(std::string_view line) {
    PhoneLine result;
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    line.remove_prefix(first);
    if (line.empty()) return result;

    if (line.substr(0, 2) == ";;") {
        // ";; T = 1.2", ";;T=1.2" and the like; any other ";;" line is a comment.
        std::string compact;
        for (char c : line.substr(2))
            if (!IsBlank(c)) compact += c;
        if (compact.size() > 2 && (compact[0] == 'T' || compact[0] == 'F') && compact[1] == '=') {
            double v = 0;
            if (!Finite(compact.substr(2), v) || v <= 0) {
                result.kind = Kind::Error;
                result.error = "bad ratio line: " + std::string(line);
                return result;
            }
            result.kind = compact[0] == 'T' ? Kind::TimeRatio : Kind::PitchRatio;
            result.ratio = v;
        }
        return result;
    }
    if (line.front() == ';') return result;
    if (size_t comment = line.find(';'); comment != std::string_view::npos) line = line.substr(0, comment);

    std::vector<std::string_view> words = Words(line);
    if (words.empty()) return result;
    if (words[0] == "#") {
        result.kind = Kind::Flush;
        return result;
    }
    result.name = std::string(words[0]);
    if (words.size() < 2 || !Finite(words[1], result.durationMs) || result.durationMs < 0) {
        result.kind = Kind::Error;
        result.error = "phone without a valid duration: " + std::string(line);
        return result;
    }
    result.kind = Kind::Phone;
    for (size_t i = 2; i + 1 < words.size(); i += 2) {
        double position = 0, pitch = 0;
        if (!Finite(words[i], position) || !Finite(words[i + 1], pitch) || pitch <= 0) {
            result.error = "bad pitch point in: " + std::string(line);
            break;
        }
        result.points.emplace_back(std::clamp(position, 0.0, 100.0), pitch);
    }
    if (words.size() % 2 == 1 && result.error.empty())
        result.error = "pitch point without a value: " + std::string(line);
    return result;
}

} // namespace kel::mbrola
