#include "dravik/stages/prosody/tree/tag_features.h"

#include <array>
#include <cstddef>

namespace nsDSP {
namespace {

struct Category {
    char letter;
    int16_t code;
};
constexpr std::array<Category, 11> kCategories = {{
    {'N', 1},
    {'V', 2},
    {'A', 3},
    {'P', 4},
    {'D', 5},
    {'R', 6},
    {'S', 7},
    {'C', 8},
    {'M', 9},
    {'Y', 10},
    {'I', 11},
}};
constexpr std::array<Category, 3> kMarkers = {{
    {'C', PosCode::kComma},
    {'S', PosCode::kSentenceEnd},
    {'P', PosCode::kOtherMark},
}};

// One reading of a tag position: in a tag of `category`, the character at
// `position` gives attribute `attribute` the value `value`; '-' stands for a
// tag too short to have that position.
struct Attribute {
    char category;
    int8_t attribute;
    uint8_t position;
    char character;
    int16_t value;
};

constexpr Attribute kAttributes[] = {
    // 1: the subcategory
    {'N', 1, 1, '-', 0},
    {'N', 1, 1, 'c', 11},
    {'N', 1, 1, 'p', 12},
    {'V', 1, 1, '-', 0},
    {'V', 1, 1, 'm', 21},
    {'V', 1, 1, 'a', 22},
    {'V', 1, 1, 'o', 23},
    {'V', 1, 1, 'c', 24},
    {'V', 1, 1, 'l', 25},
    {'A', 1, 1, 'f', 31},
    {'A', 1, 1, '-', 0},
    {'P', 1, 1, '-', 0},
    {'P', 1, 1, 'p', 41},
    {'P', 1, 1, 'd', 42},
    {'P', 1, 1, 'i', 43},
    {'P', 1, 1, 'q', 44},
    {'P', 1, 1, 'x', 45},
    {'P', 1, 1, 'y', 46},
    {'D', 1, 1, '-', 0},
    {'D', 1, 1, 'd', 42},
    {'D', 1, 1, 'i', 43},
    {'D', 1, 1, 'q', 44},
    {'D', 1, 1, 'e', 51},
    {'D', 1, 1, 'a', 52},
    {'D', 1, 1, 'x', 45},
    {'S', 1, 1, 'p', 71},
    {'S', 1, 1, 't', 72},
    {'C', 1, 1, 'c', 81},
    {'C', 1, 1, 's', 82},
    {'M', 1, 1, '-', 0},
    {'M', 1, 1, 'c', 91},
    {'M', 1, 1, 'o', 92},
    {'M', 1, 1, 'f', 93},
    {'M', 1, 1, 'r', 94},
    // 2: number, or degree
    {'N', 2, 3, '-', 0},
    {'N', 2, 3, 's', 1},
    {'N', 2, 3, 'p', 2},
    {'V', 2, 5, '-', 0},
    {'V', 2, 5, 's', 1},
    {'V', 2, 5, 'p', 2},
    {'P', 2, 4, '-', 0},
    {'P', 2, 4, 's', 1},
    {'P', 2, 4, 'p', 2},
    {'D', 2, 4, '-', 0},
    {'D', 2, 4, 's', 1},
    {'D', 2, 4, 'p', 2},
    {'A', 2, 2, '-', 0},
    {'A', 2, 2, 'p', 3},
    {'A', 2, 2, 'c', 4},
    {'A', 2, 2, 's', 5},
    {'R', 2, 2, '-', 0},
    {'R', 2, 2, 'p', 3},
    {'R', 2, 2, 'c', 4},
    // 3
    {'N', 3, 5, '-', 0},
    {'N', 3, 5, 'n', 1},
    {'N', 3, 5, 'y', 2},
    {'V', 3, 10, '-', 0},
    {'V', 3, 10, 'n', 3},
    {'V', 3, 10, 'y', 4},
    {'A', 3, 6, '-', 0},
    {'A', 3, 6, 'n', 1},
    {'A', 3, 6, 'y', 2},
    {'S', 3, 2, '-', 0},
    {'S', 3, 2, 'c', 5},
    {'S', 3, 2, 's', 6},
    {'C', 3, 2, '-', 0},
    {'C', 3, 2, 'c', 5},
    {'C', 3, 2, 's', 6},
    {'P', 3, 8, '-', 0},
    {'P', 3, 8, 'n', 3},
    {'P', 3, 8, 'y', 4},
    {'M', 3, 6, '-', 0},
    {'M', 3, 6, 'n', 1},
    {'M', 3, 6, 'y', 2},
    // 4
    {'N', 4, 4, '-', 0},
    {'N', 4, 4, 'g', 1},
    {'N', 4, 4, 'v', 2},
    {'V', 4, 8, '-', 0},
    {'V', 4, 8, 'n', 3},
    {'V', 4, 8, 'y', 4},
    {'A', 4, 5, '-', 0},
    {'A', 4, 5, 'g', 1},
    {'P', 4, 5, '-', 0},
    {'P', 4, 5, 'g', 1},
    {'P', 4, 5, 'a', 5},
    {'R', 4, 7, '-', 0},
    {'R', 4, 7, 'g', 1},
    {'M', 4, 4, '-', 0},
    {'M', 4, 4, 'g', 1},
    // 5 to 7: verbs only
    {'V', 5, 2, '-', 0},
    {'V', 5, 2, 'i', 1},
    {'V', 5, 2, 's', 2},
    {'V', 5, 2, 'm', 3},
    {'V', 5, 2, 'p', 4},
    {'V', 6, 16, '-', 0},
    {'V', 6, 16, 'n', 1},
    {'V', 6, 16, 'y', 2},
    {'V', 7, 3, '-', 0},
    {'V', 7, 3, 'p', 1},
    {'V', 7, 3, 's', 2},
};
static_assert(std::size(kAttributes) == 100);

bool Matches(const Attribute& entry, const std::string& tag) {
    if (entry.character == '-') return tag.size() <= entry.position;
    return tag.size() > entry.position && tag[entry.position] == entry.character;
}

int16_t CodeOf(char letter, const auto& table) {
    for (const Category& c : table)
        if (c.letter == letter) return c.code;
    return -1;
}

} // namespace

void ApplyTagFeatures(CWord& word) {
    const std::string& tag = word.tag;
    if (tag.empty() || tag == " ") return;
    const int16_t code = CodeOf(tag[0], kCategories);
    if (code != -1) word.posCode = code;
    if (tag[0] == '[') {
        word.posCode = tag.size() > 1 ? CodeOf(tag[1], kMarkers) : int16_t(-1);
        word.posGroup = kMarkerGroup;
        return;
    }
    switch (tag[0]) {
    case 'N':
    case 'A':
    case 'R':
    case 'M': word.posGroup = 1; break;
    case 'V': word.posGroup = 2; break;
    case 'S': word.posGroup = 3; break;
    case 'C': word.posGroup = 4; break;
    case 'P': word.posGroup = 5; break;
    default: break;
    }
    std::array<int16_t, 7> found;
    found.fill(0);
    bool any = false;
    for (int8_t a = 1; a <= 7; ++a) {
        for (const Attribute& entry : kAttributes) {
            if (entry.category == tag[0] && entry.attribute == a && Matches(entry, tag)) {
                found[static_cast<size_t>(a - 1)] = entry.value;
                any = true;
                break;
            }
        }
    }
    if (any) word.tagAttributes = found;
}

} // namespace nsDSP
