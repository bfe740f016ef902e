#include "tools/prosody-teacher/mnemonic_map.h"

#include <string>

namespace ProsodyTeacher {
namespace {

struct Mapping {
    std::string_view mnemonic;
    char code;
};

// Mnemonics that are not our own code letter for letter.
constexpr Mapping kRenamed[] = {
    {"tS", 'c'}, {"dZ", 'j'}, {"R", 'r'}, {"q1", 'q'}, {"j", 'y'}, {"X", 'x'},
};

// Mnemonics that are: the vowels and the consonants the two sets share.
constexpr std::string_view kSame = "aAeiou?bdfghklmnpqrsStvxzZ";

} // namespace

bool IsPauseMnemonic(std::string_view mnemonic) { return !mnemonic.empty() && mnemonic[0] == '_'; }

std::optional<char> MapMnemonic(std::string_view mnemonic) {
    std::string bare;
    for (char c : mnemonic)
        if (c != '\'' && c != ',' && c != '%' && c != ':' && c != '=') bare += c;
    if (bare.empty() || IsPauseMnemonic(bare)) return std::nullopt;
    for (const Mapping& m : kRenamed)
        if (bare == m.mnemonic) return m.code;
    if (bare.size() == 1 && kSame.find(bare[0]) != std::string_view::npos) return bare[0];
    return std::nullopt;
}

char ComparableCode(char code) {
    switch (code) {
    case 'K': return 'k';
    case 'G': return 'g';
    case 'w': return 'o'; // the diphthong ow, which eSpeak writes as its o
    default: return code;
    }
}

} // namespace ProsodyTeacher
