#include "dravik/stages/ezafe/ezafe_tags.h"

#include <initializer_list>

namespace Dravik {

namespace {

struct AttributeValue {
    char c;
    int32_t value;
};

// Where one attribute of one category is read, and what each character there means.
struct AttributeEntry {
    char category;
    size_t position;
    std::initializer_list<AttributeValue> values;
};

// Attribute 1: the subclass (common or proper noun, kind of verb, pronoun, ...).
const AttributeEntry kAttribute1[] = {
    {'N', 1, {{'-', 0}, {'c', 11}, {'p', 12}}},
    {'V', 1, {{'-', 0}, {'m', 21}, {'a', 22}, {'o', 23}, {'c', 24}, {'l', 25}}},
    {'A', 1, {{'f', 31}, {'-', 0}}},
    {'P', 1, {{'-', 0}, {'p', 41}, {'d', 42}, {'i', 43}, {'q', 44}, {'x', 45}, {'y', 46}}},
    {'D', 1, {{'-', 0}, {'d', 42}, {'i', 43}, {'q', 44}, {'e', 51}, {'a', 52}, {'x', 45}}},
    {'S', 1, {{'p', 71}, {'t', 72}}},
    {'C', 1, {{'c', 81}, {'s', 82}}},
    {'M', 1, {{'-', 0}, {'c', 91}, {'o', 92}, {'f', 93}, {'r', 94}}},
};

// Attribute 2: number, or an adjective's and adverb's degree.
const AttributeEntry kAttribute2[] = {
    {'N', 3, {{'-', 0}, {'s', 1}, {'p', 2}}},           {'V', 5, {{'-', 0}, {'s', 1}, {'p', 2}}},
    {'P', 4, {{'-', 0}, {'s', 1}, {'p', 2}}},           {'D', 4, {{'-', 0}, {'s', 1}, {'p', 2}}},
    {'A', 2, {{'-', 0}, {'p', 3}, {'c', 4}, {'s', 5}}}, {'R', 2, {{'-', 0}, {'p', 3}, {'c', 4}}},
};

// Attribute 3: the last place each category marks.
const AttributeEntry kAttribute3[] = {
    {'N', 5, {{'-', 0}, {'n', 1}, {'y', 2}}}, {'V', 10, {{'-', 0}, {'n', 3}, {'y', 4}}},
    {'A', 6, {{'-', 0}, {'n', 1}, {'y', 2}}}, {'S', 2, {{'-', 0}, {'c', 5}, {'s', 6}}},
    {'C', 2, {{'-', 0}, {'c', 5}, {'s', 6}}}, {'P', 8, {{'-', 0}, {'n', 3}, {'y', 4}}},
    {'M', 6, {{'-', 0}, {'n', 1}, {'y', 2}}},
};

template <size_t N>
int32_t ReadAttribute(const AttributeEntry (&table)[N], std::string_view tag) {
    for (const AttributeEntry& entry : table) {
        if (entry.category != tag[0]) continue;
        for (const AttributeValue& v : entry.values) {
            if (entry.position < tag.size() ? tag[entry.position] == v.c : v.c == '-') return v.value;
        }
        return -1;
    }
    return -1;
}

} // namespace

int32_t EzafeTagCode(std::string_view tag) {
    if (tag.empty()) return -1;
    if (tag.size() >= 2 && tag[0] == '!' && tag[1] == 'V') return 25;
    switch (tag[0]) {
    case 'N': return 10;
    case 'V': return 11;
    case 'A': return 12;
    case 'P': return 13;
    case 'D': return 14;
    case 'R': return 15;
    case 'S': return 16;
    case 'C': return 17;
    case 'M': return 18;
    case 'Y': return 19;
    case 'I': return 20;
    case ',': return 21;
    case '.': return 22;
    case '@': return 23;
    case '!': return 24;
    default: return -1;
    }
}

int32_t EzafeTagAttribute(std::string_view tag, int attribute) {
    if (tag.empty() || tag == "," || tag == "." || tag == " " || tag == "X") return -1;
    switch (attribute) {
    case 1: return ReadAttribute(kAttribute1, tag);
    case 2: return ReadAttribute(kAttribute2, tag);
    case 3: return ReadAttribute(kAttribute3, tag);
    default: return -1;
    }
}

std::string NormalizeEzafeTag(const std::string& tag) {
    if (tag == "[C]" || tag == "[P]") return ",";
    // "[¶]" is how the pilcrow marker reads in UTF-8.
    if (tag == "[S]" || tag == "[D]" || tag == "[\xC2\xB6]") return ".";
    return tag;
}

} // namespace Dravik
