#pragma once
// Hotkeys on an X11 desktop: each key is grabbed on the root window through
// Xlib, also with Caps Lock and Num Lock on, and its presses reach the
// registering window as WM_HOTKEY. Without an X display every registration
// fails, as one taken by another program does.
#include <vector>

#include "ormandel/dialog/services.h"
#include "ormandel/hotkeys/hotkey_service.h"

struct _XDisplay;

namespace ormandel {

class X11Hotkeys : public HotkeyService {
public:
    // Connects to the display DISPLAY names; the watcher calls back when
    // the connection has events.
    explicit X11Hotkeys(ReadableWatcher& watcher);
    ~X11Hotkeys() override;
    X11Hotkeys(const X11Hotkeys&) = delete;
    X11Hotkeys& operator=(const X11Hotkeys&) = delete;

    BOOL RegisterHotKey(Window* window, int id, UINT modifiers, UINT virtualKey) override;
    BOOL UnregisterHotKey(Window* window, int id) override;

private:
    struct Grab {
        Window* window;
        int id;
        unsigned keycode;
        unsigned modifiers; // the X modifiers, without the locks
    };
    // Grabs or releases the key with every combination of the locks; false
    // when the server refused a grab.
    bool Change(const Grab& grab, bool grabIt);
    void OnReadable();

    ReadableWatcher& watcher_;
    _XDisplay* display_ = nullptr;
    unsigned numLockMask_ = 0;
    std::vector<Grab> grabs_;
};

} // namespace ormandel
