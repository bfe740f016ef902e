#pragma once
// How the spelling rules read each letter: the one-character phone it stands
// for ("S", "Z" the postalveolar fricatives, "c", "j" the affricates, "A" long
// a, a blank for no sound) and whether the Arabic article assimilates to it.
namespace Dravik {

struct LetterRule {
    wchar_t letter;
    char phone;
    bool solar;
};

// The first row for the letter, or null when the table has none.
const LetterRule* FindLetterRule(wchar_t letter);
// The article's "l" is absorbed by a solar letter (as in "ash-shams").
bool IsSolarLetter(wchar_t letter);

} // namespace Dravik
