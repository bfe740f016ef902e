#include "engines/sembrel/engine/phone_line_duration.h"

#include <string_view>

#include "platform/text/numbers.h"

namespace sembrel {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view NextField(std::string_view& line) {
    size_t at = 0;
    while (at < line.size() && IsSpace(line[at])) ++at;
    size_t end = at;
    while (end < line.size() && !IsSpace(line[end])) ++end;
    std::string_view field = line.substr(at, end - at);
    line.remove_prefix(end);
    return field;
}

// Calls take(phone, rest of its line) for each phone line, comments and
// empty lines left out, until take answers false.
template <typename Take>
void ForEachPhoneLine(std::string_view rest, Take&& take) {
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::string_view phone = NextField(line);
        if (phone.empty() || phone[0] == ';' || phone[0] == '#') continue;
        if (!take(phone, line)) return;
    }
}

} // namespace

double PhoneLinesDurationMs(const char* text) { return text ? PhoneLinesDurationMs(std::string_view(text)) : 0; }

double PhoneLinesDurationMs(std::string_view rest) {
    double total = 0;
    ForEachPhoneLine(rest, [&](std::string_view, std::string_view line) {
        auto ms = kel::text::ToDouble(NextField(line));
        if (ms && *ms > 0) total += *ms;
        return true;
    });
    return total;
}

bool OnlyPauses(const char* text) {
    bool pausesOnly = true;
    ForEachPhoneLine(text ? std::string_view(text) : std::string_view(), [&](std::string_view phone, std::string_view) {
        pausesOnly = phone == "_";
        return pausesOnly;
    });
    return pausesOnly;
}

} // namespace sembrel
