#include "tavu/key_sender.h"

#include "platform/hook/scan_codes.h"

namespace tavu {

using namespace kel::hook;

KeySender::KeySender(TavuPlatform& platform, HookState& state) : platform_(platform), state_(state) {}

uint32_t KeySender::KeyDownParam(uint8_t vk) { return (MapVirtualKey(vk) << 16) | 1u; }

uint32_t KeySender::KeyUpParam(uint8_t vk) { return KeyDownParam(vk) | 0xC0000000u; }

void KeySender::PostKey(uint8_t vk) {
    WindowId target = state_.targetWindow.load();
    platform_.desktop.PostMessage(target, WM_KEYDOWN, vk, KeyDownParam(vk));
    platform_.desktop.PostMessage(target, WM_KEYUP, vk, KeyUpParam(vk));
}

void KeySender::Notice(uint8_t cell, uint8_t variant) {
    // Without a notify window the notice is lost; typing goes on.
    platform_.desktop.PostMessage(state_.notifyWindow.load(), kNoticeMessage, cell, variant);
}

void KeySender::Inject(uint8_t vk, uint32_t flags) { platform_.desktop.KeybdEvent(vk, MapVirtualKey(vk), flags); }

void KeySender::Send(const tavu::Send& entry, uint8_t cell) {
    switch (entry.kind) {
    case SendKind::Key: PlainKey(entry.code, cell, entry.variant); break;
    case SendKind::ShiftKey: ShiftKey(entry.code, cell, entry.variant); break;
    case SendKind::Character: Character(entry.code, cell, entry.variant); break;
    case SendKind::Nothing: break;
    }
}

void KeySender::PlainKey(uint8_t vk, uint8_t cell, uint8_t variant) {
    PostKey(vk);
    Notice(cell, variant);
}

void KeySender::ShiftKey(uint8_t vk, uint8_t cell, uint8_t variant) {
    if (state_.modes.shiftDown.load() == 1) {
        return;
    }
    Inject(VK_SHIFT, 0);
    platform_.clock.SleepMs(20);
    PostKey(vk);
    Notice(cell, variant);
    state_.modes.shiftDown.store(1);
    if (state_.modes.shiftReleasePending.exchange(1) == 0) {
        if (!platform_.workers.Start([this] { ReleaseShift(); })) {
            // No thread to let Shift go later: let it go now rather than leave
            // the system's Shift key held.
            Inject(VK_SHIFT, KEYEVENTF_KEYUP);
            state_.modes.shiftDown.store(0);
            state_.modes.shiftReleasePending.store(0);
        }
    }
}

void KeySender::ReleaseShift() {
    platform_.clock.SleepMs(70);
    // Cleared before the release: a Shift send that comes once Shift is up
    // then starts a release of its own, and Shift cannot stay held.
    state_.modes.shiftReleasePending.store(0);
    if (state_.modes.shiftDown.load() == 1) {
        Inject(VK_SHIFT, KEYEVENTF_KEYUP);
        state_.modes.shiftDown.store(0);
    }
}

void KeySender::Character(uint8_t byte, uint8_t cell, uint8_t variant) {
    platform_.desktop.PostMessage(state_.targetWindow.load(), WM_CHAR, byte, 0x80000000u);
    Notice(cell, variant);
}

void KeySender::AltCode() {
    state_.altInjected.store(1);
    Inject(VK_MENU, KEYEVENTF_EXTENDEDKEY);
    platform_.clock.SleepMs(20);
    for (uint8_t vk : {VK_NUMPAD0, VK_NUMPAD2, VK_NUMPAD5, VK_NUMPAD0}) {
        Inject(vk, 0);
        Inject(vk, KEYEVENTF_KEYUP);
    }
    platform_.clock.SleepMs(20);
    Inject(VK_MENU, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
    state_.altInjected.store(0);
    Notice(43, 6);
}

} // namespace tavu
