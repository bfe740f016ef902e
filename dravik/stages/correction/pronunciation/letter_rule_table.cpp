#include "dravik/stages/correction/pronunciation/letter_rule_table.h"

#include <iterator>

namespace Dravik {

namespace {

// Searched from the top; the first row for a letter wins.
constexpr LetterRule kLetterRuleTable[] = {
    {L'\u00A0', ' ', false}, {L'\u0020', ' ', false}, {L'\u200C', ' ', false}, {L'\u0621', '?', false},
    {L'\u0622', 'A', false}, {L'\u0623', ' ', false}, {L'\u0624', ' ', false}, {L'\u0625', ' ', false},
    {L'\u0626', ' ', false}, {L'\u0627', 'A', false}, {L'\u0628', 'b', false}, {L'\u062A', 't', true},
    {L'\u062B', 's', true},  {L'\u062C', 'j', false}, {L'\u062D', 'h', false}, {L'\u062E', 'x', false},
    {L'\u062F', 'd', true},  {L'\u0630', 'z', true},  {L'\u0631', 'r', true},  {L'\u0632', 'z', true},
    {L'\u0633', 's', true},  {L'\u0634', 'S', true},  {L'\u0635', 's', true},  {L'\u0636', 'z', true},
    {L'\u0637', 't', true},  {L'\u0638', 'z', true},  {L'\u0639', '?', false}, {L'\u063A', 'q', false},
    {L'\u0641', 'f', false}, {L'\u0642', 'q', false}, {L'\u0644', 'l', true},  {L'\u0645', 'm', false},
    {L'\u0646', 'n', true},  {L'\u0647', 'h', false}, {L'\u0648', 'v', false}, {L'\u067E', 'p', false},
    {L'\u0686', 'c', false}, {L'\u0698', 'Z', false}, {L'\u06A9', 'k', false}, {L'\u06AF', 'g', false},
    {L'\u06CC', 'y', false}, {L'\u064E', 'a', false}, {L'\u064F', 'o', false}, {L'\u0650', 'e', false},
    {L'\u0652', ' ', false}, {L'\u064B', 'a', false}, {L'\u064C', 'o', false}, {L'\u064D', 'e', false},
    {L'\u0651', ' ', false},
};
static_assert(std::size(kLetterRuleTable) == 49);

} // namespace

const LetterRule* FindLetterRule(wchar_t letter) {
    for (const LetterRule& row : kLetterRuleTable)
        if (row.letter == letter) return &row;
    return nullptr;
}

bool IsSolarLetter(wchar_t letter) {
    const LetterRule* row = FindLetterRule(letter);
    return row && row->solar;
}

} // namespace Dravik
