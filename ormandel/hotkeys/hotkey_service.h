#pragma once
// System-wide hotkeys, as RegisterHotKey gives them: a key with its
// modifiers, registered on a window under an id, reaches that window as
// WM_HOTKEY with the id whether or not the program has the focus.
#include "ormandel/dialog/window.h"

namespace ormandel {

constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;

class HotkeyService {
public:
    virtual ~HotkeyService() = default;
    // FALSE when the key cannot be had (another program owns it, or there is
    // no display).
    virtual BOOL RegisterHotKey(Window* window, int id, UINT modifiers, UINT virtualKey) = 0;
    virtual BOOL UnregisterHotKey(Window* window, int id) = 0;
};

} // namespace ormandel
