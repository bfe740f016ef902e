#include "tavu/keyboard_hook.h"

#include "tavu/key_sender.h"

namespace tavu {

using namespace kel::hook;

KeyboardHook::KeyboardHook(TavuPlatform& platform, HookState& state, const BrailleSharedState& shared,
                           ChordTranslator& translator)
    : platform_(platform), state_(state), shared_(shared), translator_(translator) {}

bool KeyboardHook::Held(uint32_t vk) const { return platform_.desktop.Keys().IsHeld(vk); }

HookVerdict KeyboardHook::Proc(int code, const KeyEvent& event) {
    // Read anew for every event, so a switch made by the braille program counts at once.
    uint32_t mode = shared_.BrailleMode();
    if (code < 0) {
        return HookVerdict::Pass;
    }
    uint32_t vk = event.vk;
    if (vk == VK_F12) {
        if (event.message == WM_KEYDOWN && Held(VK_CONTROL) && Held(VK_MENU)) {
            return SwitchMode(mode == 0 ? 1 : 0);
        }
        return HookVerdict::Pass;
    }
    if (mode == 0) {
        return HookVerdict::Pass;
    }
    ChordModes& m = state_.modes;
    if (!IsBrailleRelevant(vk)) {
        // Keys injected by programs (among them the Shift and Alt this library
        // presses while it types) leave an unfinished chord alone.
        if (event.injected) {
            return HookVerdict::Pass;
        }
        if (vk == VK_SPACE || vk == VK_RETURN) {
            m.numberMode.store(0);
            m.capitalLock.store(0);
            m.prefix25.store(0);
            m.prefix56.store(0);
            m.prefix5.store(0);
            m.prefix246.store(0);
        }
        state_.dots.store(0);
        state_.keySeen.store(0);
        return HookVerdict::Pass;
    }
    if (Held(VK_CONTROL)) {
        return HookVerdict::Pass;
    }
    // The Alt of an Alt code being typed is ours, not the user's: dot keys
    // pressed meanwhile are dots, not Alt shortcuts for the focused window.
    if (Held(VK_MENU) && state_.altInjected.load() == 0) {
        if (event.message == WM_SYSKEYDOWN) {
            state_.altHeld.store(1);
        } else if (event.message == WM_SYSKEYUP) {
            state_.altHeld.store(0);
        }
        return HookVerdict::Pass;
    }
    if (Held(VK_RWIN) || Held(VK_LWIN) || Held(VK_INSERT)) {
        return HookVerdict::Pass;
    }
    if (state_.altHeld.load() == 1 && event.message == WM_KEYUP) {
        state_.altHeld.store(0);
        return HookVerdict::Pass;
    }
    if ((event.message == WM_SYSKEYDOWN || event.message == WM_SYSKEYUP) && state_.altInjected.load() == 0) {
        return HookVerdict::Pass;
    }
    if (event.message == WM_KEYDOWN || event.message == WM_SYSKEYDOWN) {
        if (int dot = DotOfKey(vk)) {
            RecordDot(dot);
        }
    }
    return HookVerdict::Swallow;
}

HookVerdict KeyboardHook::SwitchMode(uint32_t mode) {
    // With the block absent the key is still swallowed, but nothing is
    // written and the braille program is not told.
    if (shared_.SetBrailleMode(mode)) {
        platform_.workers.Start([this, mode] { NotifyModeChange(mode); });
    }
    return HookVerdict::Swallow;
}

void KeyboardHook::NotifyModeChange(uint32_t mode) {
    WindowId notify = shared_.NotifyWindow();
    if (notify != 0) {
        platform_.desktop.PostMessage(notify, kNoticeMessage, 0, mode);
    }
}

void KeyboardHook::RecordDot(int dot) {
    state_.dots.fetch_or(1u << (dot - 1));
    state_.keySeen.store(1);
    state_.targetWindow.store(platform_.desktop.FocusedWindow());
    state_.notifyWindow.store(shared_.NotifyWindow());
    translator_.StartIfIdle();
}

} // namespace tavu
