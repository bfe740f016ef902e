#include "platform/hook/keyboard_layouts.h"

#include <cstddef>

namespace kel::hook {
namespace {

struct KeyChars {
    uint32_t vk;
    wchar_t plain;
    wchar_t shifted;
};

constexpr KeyChars kUsKeys[] = {
    {'1', L'1', L'!'},          {'2', L'2', L'@'},          {'3', L'3', L'#'},           {'4', L'4', L'$'},
    {'5', L'5', L'%'},          {'6', L'6', L'^'},          {'7', L'7', L'&'},           {'8', L'8', L'*'},
    {'9', L'9', L'('},          {'0', L'0', L')'},          {VK_OEM_1, L';', L':'},      {VK_OEM_PLUS, L'=', L'+'},
    {VK_OEM_COMMA, L',', L'<'}, {VK_OEM_MINUS, L'-', L'_'}, {VK_OEM_PERIOD, L'.', L'>'}, {VK_OEM_2, L'/', L'?'},
    {VK_OEM_3, L'`', L'~'},     {VK_OEM_4, L'[', L'{'},     {VK_OEM_5, L'\\', L'|'},     {VK_OEM_6, L']', L'}'},
    {VK_OEM_7, L'\'', L'"'},    {VK_OEM_102, L'\\', L'|'},
};

// The standard Persian layout: letters on the letter keys, the short vowels
// and other marks under Shift. Shifted keys not listed give nothing here.
constexpr KeyChars kPersianKeys[] = {
    {'A', L'\u0634', L'\u064E'},
    {'B', L'\u0630', 0},
    {'C', L'\u0632', L'\u0698'},
    {'D', L'\u06CC', L'\u0650'},
    {'E', L'\u062B', L'\u064D'},
    {'F', L'\u0628', L'\u0651'},
    {'G', L'\u0644', 0},
    {'H', L'\u0627', L'\u0622'},
    {'I', L'\u0647', L']'},
    {'J', L'\u062A', 0},
    {'K', L'\u0646', L'\u00AB'},
    {'L', L'\u0645', L'\u00BB'},
    {'M', L'\u0626', L'\u0621'},
    {'N', L'\u062F', L'\u0623'},
    {'O', L'\u062E', L'['},
    {'P', L'\u062D', 0},
    {'Q', L'\u0636', L'\u064B'},
    {'R', L'\u0642', 0},
    {'S', L'\u0633', L'\u064F'},
    {'T', L'\u0641', L'\u060C'},
    {'U', L'\u0639', 0},
    {'V', L'\u0631', L'\u0624'},
    {'W', L'\u0635', L'\u064C'},
    {'X', L'\u0637', 0},
    {'Y', L'\u063A', L'\u061B'},
    {'Z', L'\u0638', L'\u0629'},
    // The parentheses are swapped, as in right-to-left layouts.
    {'1', L'1', L'!'},
    {'2', L'2', L'@'},
    {'3', L'3', L'#'},
    {'4', L'4', L'$'},
    {'5', L'5', L'%'},
    {'6', L'6', L'^'},
    {'7', L'7', L'&'},
    {'8', L'8', L'*'},
    {'9', L'9', L')'},
    {'0', L'0', L'('},
    {VK_OEM_1, L'\u06A9', L':'},
    {VK_OEM_PLUS, L'=', L'+'},
    {VK_OEM_COMMA, L'\u0648', L'<'},
    {VK_OEM_MINUS, L'-', L'_'},
    {VK_OEM_PERIOD, L'.', L'>'},
    {VK_OEM_2, L'/', L'\u061F'},
    {VK_OEM_3, L'\u00F7', L'\u00D7'},
    {VK_OEM_4, L'\u062C', L'}'},
    {VK_OEM_5, L'\u067E', 0},
    {VK_OEM_6, L'\u0686', L'{'},
    {VK_OEM_7, L'\u06AF', 0},
    {VK_OEM_102, L'\u067E', 0},
};

template <std::size_t N>
wchar_t Find(const KeyChars (&table)[N], uint32_t vk, bool shift) {
    for (const auto& key : table) {
        if (key.vk == vk) {
            return shift ? key.shifted : key.plain;
        }
    }
    return 0;
}

bool IsPersian(LayoutId layout) { return (layout & 0xFFFF) == 0x0429; }

} // namespace

wchar_t LayoutCharacter(LayoutId layout, uint32_t vk, bool shift) {
    if (vk == VK_SPACE) {
        return L' ';
    }
    if (vk == VK_SUBTRACT) {
        return L'-';
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        return static_cast<wchar_t>(L'0' + (vk - VK_NUMPAD0));
    }
    if (IsPersian(layout)) {
        return Find(kPersianKeys, vk, shift);
    }
    if (vk >= 'A' && vk <= 'Z') {
        return static_cast<wchar_t>(shift ? vk : vk - 'A' + 'a');
    }
    return Find(kUsKeys, vk, shift);
}

wchar_t AnsiCharacter(LayoutId layout, uint8_t byte) {
    if (byte < 0x80) {
        return static_cast<wchar_t>(byte);
    }
    if (!IsPersian(layout)) {
        // Code page 1252 agrees with Latin-1 from 0xA0 on.
        return byte >= 0xA0 ? static_cast<wchar_t>(byte) : L'\uFFFD';
    }
    switch (byte) { // code page 1256
    case 0xD7: return L'\u00D7';
    case 0xF0: return L'\u064B';
    case 0xF1: return L'\u064C';
    case 0xF2: return L'\u064D';
    case 0xF3: return L'\u064E';
    case 0xF5: return L'\u064F';
    case 0xF6: return L'\u0650';
    case 0xF7: return L'\u00F7';
    case 0xF8: return L'\u0651';
    case 0xFA: return L'\u0652';
    default: return L'\uFFFD';
    }
}

} // namespace kel::hook
