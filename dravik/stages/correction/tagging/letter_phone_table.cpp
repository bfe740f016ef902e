#include "dravik/stages/correction/tagging/letter_phone_table.h"

#include <iterator>

namespace Dravik {

namespace {

struct LetterPhone {
    wchar_t letter;
    const char* phone;
};

constexpr LetterPhone kLetterPhoneTable[] = {
    {L'\u0628', "b"},  {L'\u062A', "t"}, {L'\u062B', "s"}, {L'\u062C', "j"}, {L'\u062D', "h"}, {L'\u062E', "x"},
    {L'\u062F', "d"},  {L'\u0630', "z"}, {L'\u0631', "r"}, {L'\u0632', "z"}, {L'\u0633', "s"}, {L'\u0634', "s:"},
    {L'\u0635', "s"},  {L'\u0636', "z"}, {L'\u0637', "t"}, {L'\u0638', "z"}, {L'\u0639', "?"}, {L'\u063A', "q"},
    {L'\u0641', "f"},  {L'\u0642', "q"}, {L'\u0643', "k"}, {L'\u0644', "l"}, {L'\u0645', "m"}, {L'\u0646', "n"},
    {L'\u0647', "h"},  {L'\u0648', "v"}, {L'\u0649', "y"}, {L'\u064A', "y"}, {L'\u067E', "p"}, {L'\u0686', "c:"},
    {L'\u0698', "z:"}, {L'\u06A9', "k"}, {L'\u06AF', "g"}, {L'\u06CC', "y"}, {L'\u0629', "h"},
};
static_assert(std::size(kLetterPhoneTable) == 35);

} // namespace

std::string GetLetterPhone(wchar_t letter) {
    for (const LetterPhone& row : kLetterPhoneTable)
        if (row.letter == letter) return row.phone;
    return {};
}

} // namespace Dravik
