#include "platform/hook/desktop.h"

#include "platform/hook/scan_codes.h"

namespace kel::hook {

Desktop& Desktop::System() {
    static Desktop desktop;
    return desktop;
}

WindowId Desktop::AddWindow(Window& window) {
    std::lock_guard<std::recursive_mutex> guard(windowsLock_);
    WindowId id = nextId_++;
    windows_[id] = &window;
    return id;
}

void Desktop::RemoveWindow(WindowId id) {
    std::lock_guard<std::recursive_mutex> guard(windowsLock_);
    windows_.erase(id);
    if (focus_ == id) {
        focus_ = 0;
    }
}

void Desktop::SetFocus(WindowId id) {
    std::lock_guard<std::recursive_mutex> guard(windowsLock_);
    focus_ = windows_.count(id) ? id : 0;
}

WindowId Desktop::FocusedWindow() const {
    if (DesktopBackEnd* backEnd = backEnd_.load()) {
        return backEnd->FocusedWindow();
    }
    std::lock_guard<std::recursive_mutex> guard(windowsLock_);
    return focus_;
}

LayoutId Desktop::ForegroundLayout() const {
    if (DesktopBackEnd* backEnd = backEnd_.load()) {
        return backEnd->ForegroundLayout();
    }
    std::lock_guard<std::recursive_mutex> guard(windowsLock_);
    auto it = windows_.find(focus_);
    return it == windows_.end() ? 0 : it->second->Layout();
}

bool Desktop::PostMessage(WindowId id, uint32_t message, uint32_t wParam, uint32_t lParam) {
    // Messages are handled as they are posted, one at a time, as one message
    // queue would hand them out in order.
    if (id == 0) {
        return false;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(windowsLock_);
        auto it = windows_.find(id);
        if (it != windows_.end()) {
            it->second->OnMessage(message, wParam, lParam);
            return true;
        }
    }
    // Outside the lock: the back end may take its time, and the Desktop's
    // windows stay reachable meanwhile.
    DesktopBackEnd* backEnd = backEnd_.load();
    return backEnd != nullptr && backEnd->PostMessage(id, message, wParam, lParam);
}

HookVerdict Desktop::KeyFromDevice(uint32_t vk, bool down) { return Input(vk, MapVirtualKey(vk), !down, false); }

void Desktop::KeybdEvent(uint32_t vk, uint32_t scanCode, uint32_t flags) {
    Input(vk, scanCode, (flags & KEYEVENTF_KEYUP) != 0, true);
}

HookVerdict Desktop::Input(uint32_t vk, uint32_t scanCode, bool up, bool injected) {
    // With Alt held (and not Ctrl, which makes Ctrl+Alt an ordinary key
    // combination) keys arrive as system keys, the Alt key itself included.
    bool alt = keys_.IsHeld(VK_MENU) || vk == VK_MENU;
    bool system = alt && !keys_.IsHeld(VK_CONTROL);
    KeyEvent event;
    event.vk = vk;
    event.scanCode = scanCode;
    event.injected = injected;
    event.message = up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    HookVerdict verdict = hooks_.Dispatch(event);
    if (verdict == HookVerdict::Pass) {
        keys_.Set(vk, !up);
        if (DesktopBackEnd* backEnd = backEnd_.load()) {
            // The real desktop has dealt with a key of its keyboard already.
            if (injected) {
                backEnd->InjectKey(vk, up);
            }
            return verdict;
        }
        uint32_t lParam = (scanCode << 16) | 1u;
        if (up) {
            lParam |= 0xC0000000u;
        }
        PostMessage(FocusedWindow(), event.message, vk, lParam);
    }
    return verdict;
}

} // namespace kel::hook
