#pragma once
// Types the keys of a chord into the target window and tells the braille
// program's window which cell was typed (WM_USER+5 with the cell and variant).
// Keys are posted to the window; Shift and Alt are pressed for the whole
// system, so the posted keys are read under them.
#include <cstdint>

#include "tavu/chord_tables.h"
#include "tavu/hook_state.h"
#include "tavu/tavu_platform.h"

namespace tavu {

constexpr uint32_t kNoticeMessage = kel::hook::WM_USER + 5;

class KeySender {
public:
    KeySender(TavuPlatform& platform, HookState& state);

    void Send(const tavu::Send& entry, uint8_t cell);
    void PlainKey(uint8_t vk, uint8_t cell, uint8_t variant);
    // Sends nothing, not even the notice, while the Shift of an earlier send is
    // still held (until its release about 70 ms later).
    void ShiftKey(uint8_t vk, uint8_t cell, uint8_t variant);
    void Character(uint8_t byte, uint8_t cell, uint8_t variant);
    // Alt held over 0, 2, 5, 0 on the keypad (the sukun of code page 1256).
    void AltCode();

    // The body of the thread that lets Shift go 70 ms after a Shift send.
    void ReleaseShift();

    // lParam of the key-down and key-up messages of vk (WM_KEYDOWN, WM_KEYUP).
    static uint32_t KeyDownParam(uint8_t vk);
    static uint32_t KeyUpParam(uint8_t vk);

private:
    void PostKey(uint8_t vk);
    void Notice(uint8_t cell, uint8_t variant);
    void Inject(uint8_t vk, uint32_t flags);

    TavuPlatform& platform_;
    HookState& state_;
};

} // namespace tavu
