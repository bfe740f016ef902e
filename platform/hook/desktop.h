#pragma once
// The desktop the keyboard hook works in: the hook chain, the key state, the
// windows with the focus, posted messages and injected keys (keybd_event).
// Key events come from the keyboard (KeyFromDevice, called by whatever reads
// the keyboard) or from programs (KeybdEvent); both run the hook chain on the
// calling thread, and an event no hook swallows updates the key state and
// reaches the focused window.
//
// A back end puts the desktop over a real one: key events then come from the
// real keyboard, which has already delivered those that reach a window, the
// focus and layout are the real ones, and messages to windows that are not
// the Desktop's own, and injected keys, go to the back end.
#include <atomic>
#include <map>
#include <mutex>

#include "platform/hook/desktop_back_end.h"
#include "platform/hook/hook_chain.h"
#include "platform/hook/hook_export.h"
#include "platform/hook/hook_types.h"
#include "platform/hook/key_state.h"
#include "platform/hook/window.h"

namespace kel::hook {

class KEL_HOOK_API Desktop {
public:
    Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The desktop of this process, shared by every library that loads this layer.
    static Desktop& System();

    LocalHookChain& Hooks() { return hooks_; }

    // Sets or (with null) removes the back end; it must outlive its use.
    void SetBackEnd(DesktopBackEnd* backEnd) { backEnd_.store(backEnd); }
    const KeyState& Keys() const { return keys_; }

    // The window must stay alive until it is removed.
    WindowId AddWindow(Window& window);
    void RemoveWindow(WindowId id);
    void SetFocus(WindowId id);
    // The focused window of the foreground thread (GetForegroundWindow,
    // AttachThreadInput, GetFocus); 0 when none.
    WindowId FocusedWindow() const;
    // The keyboard layout of the foreground thread; 0 when there is no foreground window.
    LayoutId ForegroundLayout() const;

    // PostMessageA; false when the window does not exist.
    bool PostMessage(WindowId id, uint32_t message, uint32_t wParam, uint32_t lParam);

    // A key pressed (down) or released on the keyboard.
    HookVerdict KeyFromDevice(uint32_t vk, bool down);
    // keybd_event: an injected key, with KEYEVENTF_KEYUP for a release.
    void KeybdEvent(uint32_t vk, uint32_t scanCode, uint32_t flags);

private:
    HookVerdict Input(uint32_t vk, uint32_t scanCode, bool up, bool injected);

    LocalHookChain hooks_;
    KeyState keys_;
    mutable std::recursive_mutex windowsLock_;
    std::map<WindowId, Window*> windows_;
    // Above the 29 bits of X resource ids, so the Desktop's own windows are
    // never taken for a back end's.
    WindowId nextId_ = 0xE0000100;
    WindowId focus_ = 0;
    std::atomic<DesktopBackEnd*> backEnd_ {nullptr};
};

} // namespace kel::hook
