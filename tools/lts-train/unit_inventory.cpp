#include "tools/lts-train/unit_inventory.h"

#include <array>
#include <cstdio>

namespace LtsTraining {

namespace {

struct Row {
    wchar_t letter;
    LetterKind kind;
    int group;
    const char* phone;
};

constexpr Row kLetters[] = {
    {0x0627, LetterKind::Alef, 1, ""},
    {0x0628, LetterKind::Consonant, 2, "b"},
    {0x062A, LetterKind::Consonant, 3, "t"},
    {0x062B, LetterKind::Consonant, 4, "s"},
    {0x062C, LetterKind::Consonant, 5, "j"},
    {0x062D, LetterKind::Consonant, 6, "h"},
    {0x062E, LetterKind::Consonant, 7, "x"},
    {0x062F, LetterKind::Consonant, 8, "d"},
    {0x0630, LetterKind::Consonant, 9, "z"},
    {0x0631, LetterKind::Consonant, 10, "r"},
    {0x0632, LetterKind::Consonant, 11, "z"},
    {0x0633, LetterKind::Consonant, 12, "s"},
    {0x0634, LetterKind::Consonant, 13, "S"},
    {0x0635, LetterKind::Consonant, 14, "s"},
    {0x0636, LetterKind::Consonant, 15, "z"},
    {0x0637, LetterKind::Consonant, 16, "t"},
    {0x0638, LetterKind::Consonant, 17, "z"},
    {0x0639, LetterKind::Ain, 18, "?"},
    {0x063A, LetterKind::Consonant, 19, "q"},
    {0x0641, LetterKind::Consonant, 20, "f"},
    {0x0642, LetterKind::Consonant, 21, "q"},
    {0x06A9, LetterKind::Consonant, 22, "k"},
    {0x0644, LetterKind::Consonant, 23, "l"},
    {0x0645, LetterKind::Consonant, 24, "m"},
    {0x0646, LetterKind::Consonant, 25, "n"},
    {0x0647, LetterKind::Heh, 26, "h"},
    {0x0648, LetterKind::Waw, 27, ""},
    {0x06CC, LetterKind::Yeh, 28, ""},
    {0x067E, LetterKind::Consonant, 29, "p"},
    {0x0686, LetterKind::Consonant, 30, "c"},
    {0x0698, LetterKind::Consonant, 31, "Z"},
    {0x06AF, LetterKind::Consonant, 32, "g"},
    // Arabic forms read as the Persian letter of their group.
    {0x0643, LetterKind::Consonant, 22, "k"},
    {0x0649, LetterKind::Yeh, 28, ""},
    {0x064A, LetterKind::Yeh, 28, ""},
    {0x0629, LetterKind::Consonant, 6, "h"},
    {0x0622, LetterKind::AlefMadda, 0, ""},
    {0x0621, LetterKind::Hamza, 0, ""},
    {0x0623, LetterKind::Hamza, 0, ""},
    {0x0624, LetterKind::Hamza, 0, ""},
    {0x0625, LetterKind::Hamza, 0, ""},
    {0x0626, LetterKind::Hamza, 0, ""},
    {0x200C, LetterKind::Joiner, 0, ""},
};

const Row& GroupRow(int group) { return kLetters[group - 1]; }

} // namespace

std::optional<LetterInfo> FindLetter(wchar_t c) {
    for (const Row& row : kLetters)
        if (row.letter == c) return LetterInfo {row.kind, row.group, row.phone};
    return std::nullopt;
}

wchar_t GroupLetter(int group) { return GroupRow(group).letter; }
LetterKind GroupKind(int group) { return GroupRow(group).kind; }
std::string_view GroupPhone(int group) { return GroupRow(group).phone; }

std::string UnitName(std::string_view phones, int group) {
    char code[16];
    std::snprintf(code, sizeof code, "(%x)", static_cast<unsigned>(GroupLetter(group)));
    return std::string(phones) + code;
}

std::vector<std::string> RequiredUnits(int group) {
    std::vector<std::string> phones;
    switch (GroupKind(group)) {
    case LetterKind::Alef: phones = {"?a", "?e", "?o", "?", "-", "A"}; break;
    case LetterKind::Waw: phones = {"v", "va", "ve", "vo", "u", "o", "ow", "-"}; break;
    case LetterKind::Yeh: phones = {"y", "ya", "ye", "yo", "i", "ey"}; break;
    default: {
        const std::string c(GroupPhone(group));
        phones = {c, c + "a", c + "e", c + "o"};
        if (GroupKind(group) == LetterKind::Heh) phones.push_back("e");
    }
    }
    std::vector<std::string> units;
    for (const auto& p : phones) units.push_back(UnitName(p, group));
    return units;
}

} // namespace LtsTraining
