#include "tools/lts-train/espeak_phones.h"

#include <utility>
#include <vector>

namespace LtsTraining {

namespace {

// Length marks are dropped: Persian vowel length is in the vowel's quality.
const std::vector<std::pair<std::string_view, std::string_view>> kNames = {
    {"A", "A"}, {"A:", "A"},  {"a", "a"},   {"a:", "a"}, {"e", "e"},  {"e:", "e"},  {"i", "i"},  {"i:", "i"},
    {"o", "o"}, {"o:", "ow"}, {"oU", "ow"}, {"u", "u"},  {"u:", "u"}, {"eI", "ey"}, {"tS", "c"}, {"dZ", "j"},
    {"S", "S"}, {"Z", "Z"},   {"x", "x"},   {"h", "h"},  {"q", "q"},  {"q1", "q"},  {"?", "?"},  {"R", "r"},
    {"r", "r"}, {"j", "y"},   {"p", "p"},   {"b", "b"},  {"t", "t"},  {"d", "d"},   {"k", "k"},  {"g", "g"},
    {"f", "f"}, {"v", "v"},   {"s", "s"},   {"z", "z"},  {"m", "m"},  {"n", "n"},   {"l", "l"},
};

std::optional<std::string_view> Phone(std::string_view name) {
    for (const auto& [espeak, ours] : kNames)
        if (espeak == name) return ours;
    return std::nullopt;
}

bool IsStressMark(char c) { return c == '\'' || c == ',' || c == '%' || c == '='; }

} // namespace

std::optional<std::string> EspeakToUnitPhones(std::string_view names) {
    if (names.find(' ') != std::string_view::npos) return std::nullopt;
    std::string phones;
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find('_', start);
        if (end == std::string_view::npos) end = names.size();
        std::string_view name = names.substr(start, end - start);
        start = end + 1;
        while (!name.empty() && IsStressMark(name.front())) name.remove_prefix(1);
        if (name.empty()) continue; // the short pause "_", split by the separator
        // The separator splits the name "q1" into "q" and "1".
        if (name == "q" && names.substr(start, 2) == "1_")
            start += 2;
        else if (name == "q" && names.substr(start) == "1")
            start = names.size() + 1;
        const auto phone = Phone(name);
        if (!phone) return std::nullopt;
        phones += *phone;
    }
    if (phones.empty()) return std::nullopt;
    return phones;
}

} // namespace LtsTraining
