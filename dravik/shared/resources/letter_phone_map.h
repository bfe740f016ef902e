#pragma once
// How each letter is read out by itself: the phones of its spoken name, as
// one phone string and as phoneme lines ("name duration\n" per phone) that go
// to the synthesizer as they stand.
#include <map>
#include <string>

namespace Dravik {

class CLettersWrapper;

struct LetterPhones {
    std::string phones; // the phone names run together
    std::string lines;  // one "name duration\n" line per phone
};

using LetterPhoneMap = std::map<wchar_t, LetterPhones>;

// Every letter of the letters document; a letter listed twice keeps its first entry.
LetterPhoneMap BuildLetterPhoneMap(const CLettersWrapper& letters);

} // namespace Dravik
