#include "tools/charmap-compiler/charmap_source.h"

namespace charmap {
namespace {

using Dravik::CharMap::Record;

// "U+XXXX" with one to six hex digits.
bool ParseCode(std::string_view text, uint32_t& code) {
    if (text.size() < 3 || text.size() > 8 || text[0] != 'U' || text[1] != '+') return false;
    code = 0;
    for (char c : text.substr(2)) {
        int digit = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                             : -1;
        if (digit < 0) return false;
        code = code * 16 + static_cast<uint32_t>(digit);
    }
    return true;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (out.size() < 3) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

} // namespace

SourceError::SourceError(size_t line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

std::vector<Record> ParseSource(std::string_view text) {
    std::vector<Record> records;
    size_t number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        std::vector<std::string_view> f = Fields(line);
        if (f.empty() || f[0].starts_with("#")) continue;
        if (f.size() < 3) throw SourceError(number, "a line needs a code, a mapping and a class");

        uint32_t first = 0, last = 0;
        size_t dots = f[0].find("..");
        if (dots == std::string_view::npos) {
            if (!ParseCode(f[0], first)) throw SourceError(number, "not a code: " + std::string(f[0]));
            last = first;
        } else if (!ParseCode(f[0].substr(0, dots), first) || !ParseCode(f[0].substr(dots + 2), last)) {
            throw SourceError(number, "not a range: " + std::string(f[0]));
        }
        if (last < first) throw SourceError(number, "the range runs backwards: " + std::string(f[0]));
        // The file holds 16-bit codes; a wider character cannot be listed.
        if (last > Dravik::CharMap::kMaxCode) throw SourceError(number, "above U+FFFF: " + std::string(f[0]));

        enum class Kind { Itself, Drop, One, Range } kind;
        uint32_t target = 0;
        std::string_view m = f[1];
        if (m == "=")
            kind = Kind::Itself;
        else if (m == "drop")
            kind = Kind::Drop;
        else if (m.ends_with("..") && ParseCode(m.substr(0, m.size() - 2), target))
            kind = Kind::Range;
        else if (ParseCode(m, target))
            kind = Kind::One;
        else
            throw SourceError(number, "not a mapping: " + std::string(m));
        const uint32_t highest = kind == Kind::Range ? target + (last - first) : target;
        if (highest > Dravik::CharMap::kMaxCode) throw SourceError(number, "maps above U+FFFF");
        if (kind == Kind::One && target == 0) throw SourceError(number, "write drop to drop a character");

        if (f[2].size() != 1 || f[2][0] <= ' ' || f[2][0] > '~')
            throw SourceError(number, "a class is one printable ASCII character: " + std::string(f[2]));
        const uint16_t cls = static_cast<uint16_t>(f[2][0]);

        for (uint32_t c = first; c <= last; ++c) {
            uint32_t mapped = c;
            switch (kind) {
            case Kind::Itself: break;
            case Kind::Drop: mapped = 0; break;
            case Kind::One: mapped = target; break;
            case Kind::Range: mapped = target + (c - first); break;
            }
            records.push_back({static_cast<uint16_t>(c), static_cast<uint16_t>(mapped), cls});
        }
    }
    return records;
}

std::string Encode(const std::vector<Record>& records) {
    std::string bytes;
    bytes.reserve(records.size() * Dravik::CharMap::kRecordSize);
    for (const Record& r : records) {
        auto encoded = Dravik::CharMap::Encode(r);
        bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    }
    return bytes;
}

} // namespace charmap
