#include "ormandel/desktop/x11_hotkeys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace ormandel {
namespace {

constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_SHIFT = 0x0004;
constexpr UINT MOD_WIN = 0x0008;
constexpr UINT VK_F24 = 0x87;

bool failed = false;

int NoteFailure(Display*, XErrorEvent*) {
    failed = true;
    return 0;
}

unsigned ModifiersOf(UINT modifiers) {
    unsigned mask = 0;
    if (modifiers & MOD_ALT) mask |= Mod1Mask;
    if (modifiers & MOD_CONTROL) mask |= ControlMask;
    if (modifiers & MOD_SHIFT) mask |= ShiftMask;
    if (modifiers & MOD_WIN) mask |= Mod4Mask;
    return mask;
}

// The modifier bit Num Lock sets on this display.
unsigned NumLockMask(Display* display) {
    unsigned mask = 0;
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) return Mod2Mask;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (numLock && map->modifiermap[modifier * map->max_keypermod + k] == numLock) mask |= 1u << modifier;
    XFreeModifiermap(map);
    return mask ? mask : Mod2Mask;
}

} // namespace

X11Hotkeys::X11Hotkeys(ReadableWatcher& watcher) : watcher_(watcher) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    numLockMask_ = NumLockMask(display_);
    watcher_.Watch(ConnectionNumber(display_), [this] { OnReadable(); });
}

X11Hotkeys::~X11Hotkeys() {
    if (!display_) return;
    for (const Grab& grab : grabs_) Change(grab, false);
    watcher_.Unwatch(ConnectionNumber(display_));
    XCloseDisplay(display_);
}

bool X11Hotkeys::Change(const Grab& grab, bool grabIt) {
    ::Window root = DefaultRootWindow(display_);
    XErrorHandler previous = XSetErrorHandler(NoteFailure);
    failed = false;
    for (unsigned locks : {0u, static_cast<unsigned>(LockMask), numLockMask_, LockMask | numLockMask_}) {
        if (grabIt)
            XGrabKey(display_, static_cast<int>(grab.keycode), grab.modifiers | locks, root, False, GrabModeAsync,
                     GrabModeAsync);
        else
            XUngrabKey(display_, static_cast<int>(grab.keycode), grab.modifiers | locks, root);
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
    return !failed;
}

BOOL X11Hotkeys::RegisterHotKey(Window* window, int id, UINT modifiers, UINT virtualKey) {
    if (!display_ || !window || virtualKey < VK_F1 || virtualKey > VK_F24) return FALSE;
    for (const Grab& grab : grabs_)
        if (grab.window == window && grab.id == id) return FALSE;
    const KeyCode keycode = XKeysymToKeycode(display_, XK_F1 + (virtualKey - VK_F1));
    if (!keycode) return FALSE;
    Grab grab {window, id, keycode, ModifiersOf(modifiers)};
    if (!Change(grab, true)) {
        // Taken by another program: release what part of it was granted.
        Change(grab, false);
        return FALSE;
    }
    grabs_.push_back(grab);
    OnReadable();
    return TRUE;
}

BOOL X11Hotkeys::UnregisterHotKey(Window* window, int id) {
    for (auto it = grabs_.begin(); it != grabs_.end(); ++it)
        if (it->window == window && it->id == id) {
            if (display_) Change(*it, false);
            grabs_.erase(it);
            return TRUE;
        }
    return FALSE;
}

void X11Hotkeys::OnReadable() {
    if (!display_) return;
    const unsigned relevant = ControlMask | ShiftMask | Mod1Mask | Mod4Mask;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != KeyPress) continue;
        for (const Grab& grab : grabs_)
            if (grab.keycode == event.xkey.keycode && (event.xkey.state & relevant) == grab.modifiers &&
                grab.window->IsWindow()) {
                grab.window->PostMessage(WM_HOTKEY, static_cast<WPARAM>(grab.id), 0);
                break;
            }
    }
}

} // namespace ormandel
