#pragma once
// One window of the model, as Windows keeps it: an id, a parent, a text,
// styles, visibility and enabled state, timers, and a window procedure that
// later hooks can replace and chain to (SetWindowProc returns the previous
// one, CallWindowProc calls it). Messages sent reach the procedure at once;
// posted ones go through the GUI thread's queue.
#include <set>
#include <string>
#include <vector>

#include "ormandel/dialog/gui_thread.h"
#include "ormandel/dialog/win_messages.h"

namespace ormandel {

class Window;

using WindowProcedure = LRESULT (*)(Window* window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WindowProcedure procedure, Window* window, UINT message, WPARAM wParam, LPARAM lParam);

// What changed in a window, for the view that shows it.
enum class Change {
    Text,
    Visible,
    Enabled,
    Style,
    Position,
    Iconic,
    Check,
    Items,
    Selection,
    Range,
    Value,
    Tree,
    Focus,
    Foreground,
    Icon,  // WM_SETICON
    Redraw // the window must be drawn again (InvalidateRect)
};

class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    virtual void Changed(Window& window, Change what) = 0;
    virtual void Destroyed(Window& window) = 0;
};

class Window {
public:
    Window(Window* parent, int id);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int GetDlgCtrlID() const { return id_; }
    Window* GetParent() const { return parent_; }
    bool IsTopLevel() const { return !(style_ & WS_CHILD); }
    Window* GetTopLevelParent();
    const std::vector<Window*>& Children() const { return children_; }
    // The window exists: created and not yet destroyed.
    bool IsWindow() const { return alive_; }

    const std::wstring& GetWindowText() const { return text_; }
    void SetWindowText(const std::wstring& text);
    DWORD GetStyle() const { return style_; }
    DWORD GetExStyle() const { return exStyle_; }
    void ModifyStyle(DWORD remove, DWORD add);
    void ModifyStyleEx(DWORD remove, DWORD add);

    // Returns whether the window was visible before.
    BOOL ShowWindow(int command);
    // WS_VISIBLE on this window and on every parent.
    bool IsWindowVisible() const;
    // Returns whether the window was disabled before.
    BOOL EnableWindow(bool enable);
    bool IsWindowEnabled() const { return !(style_ & WS_DISABLED); }
    bool IsIconic() const { return iconic_; }
    // The view reports a minimised or restored window.
    void SetIconic(bool iconic);
    // Moves the window to x, y of its parent (dialog units; a mirrored parent
    // counts x from its right edge); size and z-order stay.
    void SetWindowPos(int x, int y);
    int X() const { return x_; }
    int Y() const { return y_; }
    void SetForegroundWindow();
    void SetFocus();
    // The window is drawn again with its current state.
    void Invalidate();
    // The system icon WM_SETICON gave the window (ICON_SMALL or ICON_BIG); 0
    // when none.
    int GetIcon(WPARAM size) const { return size == ICON_BIG ? bigIcon_ : smallIcon_; }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds);
    BOOL KillTimer(UINT_PTR id);

    WindowProcedure GetWindowProc() const { return procedure_; }
    // Replaces the window procedure and returns the one it had.
    WindowProcedure SetWindowProc(WindowProcedure procedure);
    // The procedure every window starts with: its class's WindowProc.
    static LRESULT ClassProc(Window* window, UINT message, WPARAM wParam, LPARAM lParam);

    // Asked for each message the loop dispatches to this window or a window
    // inside it, before dispatch; TRUE consumes the message.
    virtual BOOL PreTranslateMessage(Message& message);
    // WM_DESTROY, the children's destruction, then WM_NCDESTROY.
    virtual BOOL DestroyWindow();

    void SetObserver(WindowObserver* observer) { observer_ = observer; }
    WindowObserver* Observer() const { return observer_; }

protected:
    // The window class's handling of a message.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The current message to the default handling (MFC's Default).
    LRESULT Default();
    void Notify(Change what);
    // The window comes into existence with these styles.
    void CreateWindowState(DWORD style, DWORD exStyle, const std::wstring& text);

private:
    void DetachFromParent();

    Window* parent_;
    int id_;
    std::vector<Window*> children_;
    bool alive_ = false;
    std::wstring text_;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    bool iconic_ = false;
    int x_ = 0, y_ = 0;
    int smallIcon_ = 0, bigIcon_ = 0;
    WindowProcedure procedure_ = &Window::ClassProc;
    std::set<UINT_PTR> timers_;
    WindowObserver* observer_ = nullptr;
};

} // namespace ormandel
