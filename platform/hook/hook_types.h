#pragma once
// The Win32 keyboard, message and injection constants the hook layer keeps, and
// the event a low-level keyboard hook sees.
#include <cstdint>

namespace kel::hook {

// Windows are named by 32-bit ids; 0 is no window.
using WindowId = uint32_t;
// A keyboard layout id: its low word is the language (0x0409 US English, 0x0429 Persian).
using LayoutId = uint32_t;
using HookHandle = uint32_t;

constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_USER = 0x0400;

constexpr int HC_ACTION = 0;

constexpr uint32_t KEYEVENTF_EXTENDEDKEY = 0x1;
constexpr uint32_t KEYEVENTF_KEYUP = 0x2;

constexpr LayoutId LAYOUT_US_ENGLISH = 0x04090409;
constexpr LayoutId LAYOUT_PERSIAN = 0x04290429;

constexpr uint8_t VK_BACK = 0x08;
constexpr uint8_t VK_TAB = 0x09;
constexpr uint8_t VK_RETURN = 0x0D;
constexpr uint8_t VK_SHIFT = 0x10;
constexpr uint8_t VK_CONTROL = 0x11;
constexpr uint8_t VK_MENU = 0x12;
constexpr uint8_t VK_ESCAPE = 0x1B;
constexpr uint8_t VK_SPACE = 0x20;
constexpr uint8_t VK_LEFT = 0x25;
constexpr uint8_t VK_INSERT = 0x2D;
constexpr uint8_t VK_LWIN = 0x5B;
constexpr uint8_t VK_RWIN = 0x5C;
constexpr uint8_t VK_NUMPAD0 = 0x60;
constexpr uint8_t VK_NUMPAD2 = 0x62;
constexpr uint8_t VK_NUMPAD5 = 0x65;
constexpr uint8_t VK_NUMPAD6 = 0x66;
constexpr uint8_t VK_NUMPAD9 = 0x69;
constexpr uint8_t VK_SUBTRACT = 0x6D;
constexpr uint8_t VK_F1 = 0x70;
constexpr uint8_t VK_F12 = 0x7B;
constexpr uint8_t VK_OEM_1 = 0xBA;
constexpr uint8_t VK_OEM_PLUS = 0xBB;
constexpr uint8_t VK_OEM_COMMA = 0xBC;
constexpr uint8_t VK_OEM_MINUS = 0xBD;
constexpr uint8_t VK_OEM_PERIOD = 0xBE;
constexpr uint8_t VK_OEM_2 = 0xBF;
constexpr uint8_t VK_OEM_3 = 0xC0;
constexpr uint8_t VK_OEM_4 = 0xDB;
constexpr uint8_t VK_OEM_5 = 0xDC;
constexpr uint8_t VK_OEM_6 = 0xDD;
constexpr uint8_t VK_OEM_7 = 0xDE;
constexpr uint8_t VK_OEM_102 = 0xE2;

// What a low-level keyboard hook is handed (KBDLLHOOKSTRUCT with its message).
struct KeyEvent {
    uint32_t vk = 0;
    uint32_t message = WM_KEYDOWN; // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP
    uint32_t scanCode = 0;
    bool injected = false; // LLKHF_INJECTED: sent by a program, not the keyboard
};

enum class HookVerdict { Pass, Swallow };

} // namespace kel::hook
