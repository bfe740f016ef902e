#include "tavu/chord_tables.h"

#include <cstddef>

#include "platform/hook/hook_types.h"

namespace tavu {
namespace {

using namespace kel::hook;

constexpr Send None {};
constexpr Send K(uint8_t vk, uint8_t variant) { return {SendKind::Key, vk, variant}; }
constexpr Send S(uint8_t vk, uint8_t variant) { return {SendKind::ShiftKey, vk, variant}; }
constexpr Send C(uint8_t byte, uint8_t variant) { return {SendKind::Character, byte, variant}; }

// Chords handled by the rules alone (prefixes, the number sign, the chords
// that end prefix 246, the parenthesis) have no row; chord 6 keeps its
// Persian entry and chord 256 its entries, which the rules send.
constexpr ChordRow kMain[] = {
    {Dots("1"), 1, K('A', 1), K('H', 2), '1', false},
    {Dots("2"), 37, K(VK_OEM_COMMA, 1), S('T', 2), 0, false},
    {Dots("3"), 57, K(VK_OEM_7, 1), S('M', 5), 0, false},
    {Dots("4"), 56, S('2', 1), S('2', 1), 0, true},
    {Dots("6"), 33, None, S('F', 2), 0, false},
    {Dots("12"), 2, K('B', 1), K('F', 2), '2', false},
    {Dots("13"), 25, K('K', 1), K(VK_OEM_1, 2), 0, false},
    {Dots("14"), 7, K('C', 1), K(VK_OEM_6, 2), '3', false},
    {Dots("15"), 36, K('E', 1), S('D', 2), '5', false},
    {Dots("16"), 54, None, S('Z', 2), 0, false},
    {Dots("23"), 49, K(VK_OEM_1, 1), S('Y', 2), 0, false},
    {Dots("24"), 32, K('I', 1), K('D', 2), '9', false},
    {Dots("26"), 50, None, S('W', 2), 0, false},
    {Dots("34"), 52, K(VK_OEM_2, 1), K(VK_OEM_2, 2), 0, false},
    {Dots("35"), 51, None, S('E', 2), 0, false},
    {Dots("36"), 40, K(VK_OEM_MINUS, 0), K(VK_OEM_MINUS, 0), 0, true},
    {Dots("123"), 27, K('L', 1), K('G', 2), 0, false},
    {Dots("124"), 23, K('F', 1), K('T', 2), '6', false},
    {Dots("125"), 31, K('H', 1), K('I', 2), '8', false},
    {Dots("126"), 22, None, K('Y', 2), 0, false},
    {Dots("134"), 28, K('M', 1), K('L', 2), 0, false},
    {Dots("135"), 44, K('O', 1), None, 0, false},
    {Dots("136"), 45, K('U', 1), S('S', 2), 0, false},
    {Dots("145"), 10, K('D', 1), K('N', 2), '4', false},
    {Dots("146"), 16, None, K('A', 2), 0, false},
    {Dots("156"), 8, None, K('P', 2), 0, false},
    {Dots("234"), 15, K('S', 1), K('S', 2), 0, false},
    {Dots("235"), 39, S('1', 0), S('1', 0), 0, true},
    {Dots("236"), 41, S(VK_OEM_2, 1), S(VK_OEM_2, 2), 0, false},
    {Dots("245"), 6, K('J', 1), K(VK_OEM_4, 2), '0', false},
    {Dots("256"), 48, K(VK_OEM_PERIOD, 0), K(VK_OEM_PERIOD, 0), 0, true},
    {Dots("345"), 34, S(VK_OEM_5, 1), S('H', 2), 0, false},
    {Dots("346"), 14, None, S('C', 2), 0, false},
    {Dots("356"), 60, None, None, 0, false},
    {Dots("456"), 58, S(VK_OEM_MINUS, 1), S(VK_OEM_MINUS, 2), 0, false},
    {Dots("1234"), 3, K('P', 1), K(VK_OEM_102, 2), 0, false},
    {Dots("1235"), 12, K('R', 1), K('V', 2), 0, false},
    {Dots("1236"), 46, K('V', 1), None, 0, false},
    {Dots("1245"), 26, K('G', 1), K(VK_OEM_7, 2), '7', false},
    {Dots("1246"), 18, None, K('Q', 2), 0, false},
    {Dots("1256"), 53, K(VK_OEM_5, 5), S('V', 2), 0, false},
    {Dots("1345"), 29, K('N', 1), K('K', 2), 0, false},
    {Dots("1346"), 9, K('X', 1), K('O', 2), 0, false},
    {Dots("1356"), 13, K('Z', 1), K('C', 2), 0, false},
    {Dots("1456"), 5, None, K('E', 2), 0, false},
    {Dots("2345"), 4, K('T', 1), K('J', 2), 0, false},
    {Dots("2346"), 11, None, K('B', 2), 0, false},
    {Dots("2456"), 30, K('W', 1), K(VK_OEM_COMMA, 2), 0, false},
    {Dots("12345"), 24, K('Q', 1), K('R', 2), 0, false},
    {Dots("12346"), 17, None, K('W', 2), 0, false},
    {Dots("12356"), 21, None, K('U', 2), 0, false},
    {Dots("13456"), 47, K('Y', 1), K('M', 2), 0, false},
    {Dots("23456"), 19, None, K('X', 2), 0, false},
    {Dots("123456"), 20, None, K('Z', 2), 0, false},
};

constexpr ChordRow kPrefix56[] = {
    {Dots("36"), 40, K(VK_SUBTRACT, 4), K(VK_SUBTRACT, 4), 0, true},
    {Dots("126"), 22, S('9', 4), S('0', 4), 0, false},
    {Dots("135"), 44, S(VK_OEM_6, 4), S(VK_OEM_4, 4), 0, false},
    {Dots("235"), 39, S(VK_OEM_PLUS, 4), S(VK_OEM_PLUS, 4), 0, true},
    {Dots("236"), 41, C(0xD7, 4), S(VK_OEM_3, 4), 0, false},
    {Dots("246"), 55, S(VK_OEM_4, 4), S(VK_OEM_6, 4), 0, false},
    {Dots("256"), 48, C(0xF7, 4), K(VK_OEM_3, 4), 0, false},
    {Dots("345"), 34, S('0', 4), S('9', 4), 0, false},
    {Dots("2356"), 42, K(VK_OEM_PLUS, 4), K(VK_OEM_PLUS, 4), 0, true},
    {Dots("12356"), 21, K(VK_OEM_4, 4), S('O', 4), 0, false},
    {Dots("23456"), 19, K(VK_OEM_6, 4), S('I', 4), 0, false},
};

constexpr ChordRow kPrefix5[] = {
    {Dots("2"), 37, None, S('A', 5), 0, false},
    {Dots("23"), 49, None, S('Q', 5), 0, false},
    {Dots("25"), 43, S(VK_OEM_1, 1), S(VK_OEM_1, 2), 0, false},
    {Dots("34"), 52, None, S('N', 5), 0, false},
    {Dots("135"), 44, S(VK_OEM_PERIOD, 5), S(VK_OEM_PERIOD, 5), 0, false},
    {Dots("236"), 41, S(VK_OEM_7, 6), S('K', 7), 0, false},
    {Dots("246"), 55, S(VK_OEM_COMMA, 5), S(VK_OEM_COMMA, 5), 0, false},
    {Dots("346"), 14, S('6', 5), S('6', 5), 0, true},
    {Dots("356"), 60, S(VK_OEM_7, 6), S('L', 7), 0, false},
};

template <std::size_t N>
const ChordRow* Find(const ChordRow (&table)[N], uint32_t chord) {
    for (const auto& row : table) {
        if (row.chord == chord) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

const ChordRow* MainRow(uint32_t chord) { return Find(kMain, chord); }

const ChordRow* Prefix56Row(uint32_t chord) { return Find(kPrefix56, chord); }

const ChordRow* Prefix5Row(uint32_t chord) { return Find(kPrefix5, chord); }

Send EntryFor(const ChordRow& row, uint32_t language) {
    if (language == 1) {
        return row.english;
    }
    if (language == 2) {
        return row.persian;
    }
    return row.anyLanguage ? row.english : Send {};
}

bool IsLetter(const Send& send) { return send.kind == SendKind::Key && send.code >= 'A' && send.code <= 'Z'; }

} // namespace tavu
