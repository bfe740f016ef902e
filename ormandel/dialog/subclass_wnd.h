#pragma once
// Hooks on windows the hooking object does not own. Each window with hooks
// gets SubclassWndProc as its window procedure, which hands every message to
// the window's newest hook; a hook acts on what it cares for and passes the
// message on (the base WindowProc) to the next older hook and, after the
// oldest, to the window's own procedure. The window's WM_NCDESTROY removes
// every hook before the window's own procedure sees it.
#include <unordered_map>

#include "ormandel/dialog/window.h"

namespace ormandel {

class CSubclassWnd {
public:
    CSubclassWnd() = default;
    virtual ~CSubclassWnd();
    CSubclassWnd(const CSubclassWnd&) = delete;
    CSubclassWnd& operator=(const CSubclassWnd&) = delete;

    // Installs this hook on the window as its newest, or (null) removes it
    // from the window it sits on. A hook installed elsewhere leaves that
    // window first. Always TRUE.
    BOOL Hook(Window* window);
    Window* HookedWindow() const { return hookedWindow_; }
    bool IsHooked() const { return hookedWindow_ != nullptr; }

    // The base passes the message on to the next older hook, or to the
    // window's own procedure after the oldest.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message being handled, with its own parameters, passed on.
    LRESULT CallDefault();

private:
    friend class CSubclassWndMap;
    friend LRESULT SubclassWndProc(Window* window, UINT message, WPARAM wParam, LPARAM lParam);

    Window* hookedWindow_ = nullptr;
    WindowProcedure previousProc_ = nullptr;
    CSubclassWnd* nextHook_ = nullptr;
};

// The program's one map from a window to its newest hook (GUI thread only).
class CSubclassWndMap {
public:
    static CSubclassWndMap& Instance();

    void AddHook(Window* window, CSubclassWnd* hook);
    void RemoveHook(CSubclassWnd* hook);
    void RemoveAllHooks(Window* window);
    CSubclassWnd* FindFirstHook(Window* window) const;

private:
    std::unordered_map<Window*, CSubclassWnd*> hooks_;
};

LRESULT SubclassWndProc(Window* window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace ormandel
