#pragma once
// The letters a letter-to-sound model is trained on, their groups (numbered
// as in the library's letter table, 1 to 32), and the units the model offers
// for each group. A unit is the phones one letter stands for, one character
// per phone, followed by the group letter's code in lower-case hexadecimal
// in parentheses: "ka(6a9)", "-(627)" (silent), ".(200c)" (the joiner).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LtsTraining {

inline constexpr int kGroupCount = 32;

enum class LetterKind {
    Consonant, // its phone, with an unwritten vowel or doubled
    Ain,       // a glottal stop, or only the vowel around it, or nothing
    Heh,       // a consonant, or the word-final vowel e
    Alef,
    Waw,
    Yeh,
    AlefMadda, // always the unit "A(622)"
    Hamza,     // hamza forms: their phones belong to no unit
    Joiner,    // zero-width non-joiner: always ".(200c)"
};

struct LetterInfo {
    LetterKind kind = LetterKind::Consonant;
    int group = 0;          // 1 to 32; 0 for a letter without a group
    std::string_view phone; // the consonant's own phone
};

// The letter, or nothing for a character the model has no place for.
std::optional<LetterInfo> FindLetter(wchar_t c);

// The letter whose code names the units of a group (ک for both kafs, ی for
// the three yehs).
wchar_t GroupLetter(int group);
LetterKind GroupKind(int group);
std::string_view GroupPhone(int group);

std::string UnitName(std::string_view phones, int group);
inline constexpr const char* kAlefMaddaUnit = "A(622)";
inline constexpr const char* kJoinerUnit = ".(200c)";

// The units a group must offer so that every written vowel mark, sukun,
// tanwin and shadda leaves the letter at least one unit to choose.
std::vector<std::string> RequiredUnits(int group);

} // namespace LtsTraining
