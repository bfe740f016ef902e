#include "ormandel/dialog/subclass_wnd.h"

namespace ormandel {
namespace {

// Puts the thread's current-message record back however the handling ends.
class CurrentMessageScope {
public:
    explicit CurrentMessageScope(const Message& message)
        : saved_(GuiThread::Current().ExchangeCurrentMessage(message)) {}
    ~CurrentMessageScope() { GuiThread::Current().ExchangeCurrentMessage(saved_); }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    Message saved_;
};

} // namespace

CSubclassWnd::~CSubclassWnd() {
    if (hookedWindow_) Hook(nullptr);
}

BOOL CSubclassWnd::Hook(Window* window) {
    if (window && hookedWindow_) Hook(nullptr);
    if (window) {
        CSubclassWndMap::Instance().AddHook(window, this);
    } else if (hookedWindow_) {
        CSubclassWndMap::Instance().RemoveHook(this);
        previousProc_ = nullptr;
    }
    hookedWindow_ = window;
    if (!window) nextHook_ = nullptr;
    return TRUE;
}

LRESULT CSubclassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (nextHook_) return nextHook_->WindowProc(message, wParam, lParam);
    return CallWindowProc(previousProc_, hookedWindow_, message, wParam, lParam);
}

LRESULT CSubclassWnd::CallDefault() {
    const Message& current = GuiThread::Current().CurrentMessage();
    return CSubclassWnd::WindowProc(current.message, current.wParam, current.lParam);
}

CSubclassWndMap& CSubclassWndMap::Instance() {
    static CSubclassWndMap map;
    return map;
}

void CSubclassWndMap::AddHook(Window* window, CSubclassWnd* hook) {
    CSubclassWnd* newest = FindFirstHook(window);
    hook->nextHook_ = newest;
    hooks_[window] = hook;
    if (newest)
        hook->previousProc_ = newest->previousProc_;
    else
        hook->previousProc_ = window->SetWindowProc(&SubclassWndProc);
}

void CSubclassWndMap::RemoveHook(CSubclassWnd* hook) {
    Window* window = hook->hookedWindow_;
    CSubclassWnd* first = FindFirstHook(window);
    if (!first) return;
    if (hook != first) {
        CSubclassWnd* before = first;
        while (before->nextHook_ && before->nextHook_ != hook) before = before->nextHook_;
        // A hook that is not in the window's chain changes nothing.
        if (before->nextHook_ == hook) before->nextHook_ = hook->nextHook_;
    } else if (first->nextHook_) {
        hooks_[window] = first->nextHook_;
    } else {
        hooks_.erase(window);
        window->SetWindowProc(first->previousProc_);
    }
}

void CSubclassWndMap::RemoveAllHooks(Window* window) {
    while (CSubclassWnd* first = FindFirstHook(window)) first->Hook(nullptr);
}

CSubclassWnd* CSubclassWndMap::FindFirstHook(Window* window) const {
    auto found = hooks_.find(window);
    return found == hooks_.end() ? nullptr : found->second;
}

LRESULT SubclassWndProc(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    CurrentMessageScope scope({window, message, wParam, lParam});
    CSubclassWndMap& map = CSubclassWndMap::Instance();
    CSubclassWnd* first = map.FindFirstHook(window);
    if (!first) return 0;
    if (message == WM_NCDESTROY) {
        WindowProcedure own = first->previousProc_;
        map.RemoveAllHooks(window);
        return CallWindowProc(own, window, message, wParam, lParam);
    }
    return first->WindowProc(message, wParam, lParam);
}

} // namespace ormandel
