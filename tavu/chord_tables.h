#pragma once
// The braille tables: what each chord types in English and in Persian, in the
// main table and after the prefixes 5 and 56, with the cell and variant that
// the braille program is told about.
#include <cstdint>
#include <string_view>

namespace tavu {

// A chord as a bit set of its dots: Dots("1245") has bits 0, 1, 3 and 4.
constexpr uint32_t Dots(std::string_view dots) {
    uint32_t mask = 0;
    for (char d : dots) {
        if (d >= '1' && d <= '6') {
            mask |= 1u << (d - '1');
        }
    }
    return mask;
}

enum class SendKind : uint8_t {
    Nothing,
    Key,       // the key's down and up messages
    ShiftKey,  // the same under an injected Shift
    Character, // WM_CHAR with a byte of the ANSI code page
};

struct Send {
    SendKind kind = SendKind::Nothing;
    uint8_t code = 0; // virtual key, or the byte of a Character
    uint8_t variant = 0;
};

struct ChordRow {
    uint32_t chord;
    uint8_t cell;
    Send english;
    Send persian;
    uint8_t digitKey; // the key typed in number mode, 0 for none
    bool anyLanguage; // the English entry is also typed under an unknown language
};

// The row of chord in a table, or null.
const ChordRow* MainRow(uint32_t chord);
const ChordRow* Prefix56Row(uint32_t chord);
const ChordRow* Prefix5Row(uint32_t chord);

// The entry of a row for a chord language: 1 English, 2 Persian, and for any
// other language the English entry of the rows that act in any language.
Send EntryFor(const ChordRow& row, uint32_t language);

// An English entry that is a letter key (A to Z), which the capital sign shifts.
bool IsLetter(const Send& send);

} // namespace tavu
