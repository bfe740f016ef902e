#include "ormandel/dialog/window.h"

#include <algorithm>

namespace ormandel {

LRESULT CallWindowProc(WindowProcedure procedure, Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

Window::Window(Window* parent, int id) : parent_(parent), id_(id) {
    if (parent_) parent_->children_.push_back(this);
}

Window::~Window() {
    if (alive_) {
        // Deleted without DestroyWindow: the window goes quietly, as MFC's
        // destructor lets it go.
        alive_ = false;
        for (UINT_PTR id : std::set<UINT_PTR>(timers_)) KillTimer(id);
        GuiThread::Current().Forget(this);
        if (observer_) observer_->Destroyed(*this);
    }
    for (Window* child : children_) child->parent_ = nullptr;
    DetachFromParent();
}

void Window::DetachFromParent() {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
}

Window* Window::GetTopLevelParent() {
    Window* w = this;
    while (!w->IsTopLevel() && w->parent_) w = w->parent_;
    return w;
}

void Window::CreateWindowState(DWORD style, DWORD exStyle, const std::wstring& text) {
    style_ = style;
    exStyle_ = exStyle;
    text_ = text;
    alive_ = true;
}

void Window::SetWindowText(const std::wstring& text) {
    if (text_ == text) return;
    text_ = text;
    Notify(Change::Text);
}

void Window::ModifyStyle(DWORD remove, DWORD add) {
    DWORD style = (style_ & ~remove) | add;
    if (style == style_) return;
    bool visibility = (style ^ style_) & WS_VISIBLE;
    bool enabled = (style ^ style_) & WS_DISABLED;
    style_ = style;
    Notify(Change::Style);
    if (visibility) Notify(Change::Visible);
    if (enabled) Notify(Change::Enabled);
}

void Window::ModifyStyleEx(DWORD remove, DWORD add) {
    DWORD exStyle = (exStyle_ & ~remove) | add;
    if (exStyle == exStyle_) return;
    exStyle_ = exStyle;
    Notify(Change::Style);
}

BOOL Window::ShowWindow(int command) {
    bool was = style_ & WS_VISIBLE;
    switch (command) {
    case SW_HIDE: ModifyStyle(WS_VISIBLE, 0); break;
    case SW_MINIMIZE:
        ModifyStyle(0, WS_VISIBLE);
        SetIconic(true);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        SetIconic(false);
        ModifyStyle(0, WS_VISIBLE);
        break;
    default: ModifyStyle(0, WS_VISIBLE); break;
    }
    return was;
}

bool Window::IsWindowVisible() const {
    for (const Window* w = this; w; w = w->parent_)
        if (!(w->style_ & WS_VISIBLE)) return false;
    return alive_;
}

BOOL Window::EnableWindow(bool enable) {
    bool wasDisabled = style_ & WS_DISABLED;
    ModifyStyle(enable ? WS_DISABLED : 0, enable ? 0 : WS_DISABLED);
    return wasDisabled;
}

void Window::SetIconic(bool iconic) {
    if (iconic_ == iconic) return;
    iconic_ = iconic;
    Notify(Change::Iconic);
}

void Window::SetWindowPos(int x, int y) {
    if (x_ == x && y_ == y) return;
    x_ = x;
    y_ = y;
    Notify(Change::Position);
}

void Window::SetForegroundWindow() { Notify(Change::Foreground); }

void Window::Invalidate() { Notify(Change::Redraw); }

void Window::SetFocus() {
    GuiThread::Current().SetFocusWindow(this);
    Notify(Change::Focus);
}

LRESULT Window::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!alive_) return 0;
    GuiThread& thread = GuiThread::Current();
    Message saved = thread.ExchangeCurrentMessage({this, message, wParam, lParam});
    LRESULT result = CallWindowProc(procedure_, this, message, wParam, lParam);
    thread.ExchangeCurrentMessage(saved);
    return result;
}

void Window::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (alive_) GuiThread::Current().Post({this, message, wParam, lParam});
}

UINT_PTR Window::SetTimer(UINT_PTR id, UINT milliseconds) {
    Timers* timers = GuiThread::Current().TimerService();
    if (!alive_ || !timers) return 0;
    timers_.insert(id);
    timers->Start(this, id, milliseconds, [this, id] { PostMessage(WM_TIMER, id, 0); });
    return id;
}

BOOL Window::KillTimer(UINT_PTR id) {
    if (!timers_.erase(id)) return FALSE;
    if (Timers* timers = GuiThread::Current().TimerService()) timers->Stop(this, id);
    return TRUE;
}

WindowProcedure Window::SetWindowProc(WindowProcedure procedure) {
    WindowProcedure old = procedure_;
    procedure_ = procedure;
    return old;
}

LRESULT Window::ClassProc(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    return window->WindowProc(message, wParam, lParam);
}

BOOL Window::PreTranslateMessage(Message&) { return FALSE; }

LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(message, wParam, lParam);
}

LRESULT Window::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_KEYDOWN:
        // F1 asks for help, which goes up from the focused window.
        if (wParam == VK_F1) {
            SendMessage(WM_HELP, 0, 0);
            GuiThread::Current().MarkInputHandled();
        }
        return 0;
    case WM_HELP:
        if (!IsTopLevel() && parent_) return parent_->SendMessage(WM_HELP, wParam, lParam);
        return 0;
    case WM_SETICON: {
        // The icon is a system icon's id here; the previous one is answered.
        int& icon = wParam == ICON_BIG ? bigIcon_ : smallIcon_;
        int previous = icon;
        icon = static_cast<int>(lParam);
        Notify(Change::Icon);
        return previous;
    }
    default: return 0;
    }
}

LRESULT Window::Default() {
    const Message& m = GuiThread::Current().CurrentMessage();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

void Window::Notify(Change what) {
    if (observer_ && alive_) observer_->Changed(*this, what);
}

BOOL Window::DestroyWindow() {
    if (!alive_) return FALSE;
    SendMessage(WM_DESTROY);
    for (Window* child : std::vector<Window*>(children_))
        if (child->alive_) child->DestroyWindow();
    SendMessage(WM_NCDESTROY);
    for (UINT_PTR id : std::set<UINT_PTR>(timers_)) KillTimer(id);
    alive_ = false;
    GuiThread::Current().Forget(this);
    if (observer_) observer_->Destroyed(*this);
    observer_ = nullptr;
    return TRUE;
}

} // namespace ormandel
