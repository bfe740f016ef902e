#include "platform/hook/x11/x11_desktop.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include "platform/hook/keyboard_layouts.h"
#include "platform/hook/x11/x11_layout.h"

namespace kel::hook::x11 {
namespace {

constexpr int kKeySet = 1;
constexpr int kHotkeySet = 2;
constexpr uint32_t kNoVirtualKey = 0xFF;

// The slave device XTest's key events come from; -1 when there is none.
int XTestKeyboard(Display* display) {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        std::string_view name = devices[i].name ? devices[i].name : "";
        if (devices[i].use == XISlaveKeyboard && name.ends_with("XTEST keyboard")) {
            found = devices[i].deviceid;
        }
    }
    if (devices) {
        XIFreeDeviceInfo(devices);
    }
    return found;
}

} // namespace

std::unique_ptr<X11Desktop> X11Desktop::Open(const char* displayName, std::string& error) {
    const char* name = displayName ? displayName : std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        error = "no X display: DISPLAY is not set";
        return nullptr;
    }
    Display* events = XOpenDisplay(name);
    if (!events) {
        error = std::string("cannot open the X display \"") + name + "\"";
        return nullptr;
    }
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    int major = 2;
    int minor = 2;
    int xtestVersion[2] = {};
    if (!XQueryExtension(events, "XInputExtension", &opcode, &firstEvent, &firstError) ||
        XIQueryVersion(events, &major, &minor) != Success || major * 100 + minor < 202) {
        error = "the X display lacks XInput 2.2, which reports every key";
    } else if (!XTestQueryExtension(events, &firstEvent, &firstError, &xtestVersion[0], &xtestVersion[1])) {
        error = "the X display lacks the XTEST extension, which types into windows";
    }
    Display* control = error.empty() ? XOpenDisplay(name) : nullptr;
    if (!control) {
        if (error.empty()) {
            error = std::string("cannot open the X display \"") + name + "\"";
        }
        XCloseDisplay(events);
        return nullptr;
    }
    // The raw events of every master keyboard, on the root window.
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawKeyPress);
    XISetMask(mask, XI_RawKeyRelease);
    XIEventMask selection {XIAllMasterDevices, sizeof mask, mask};
    XISelectEvents(events, DefaultRootWindow(events), &selection, 1);
    XSync(events, False);
    return std::unique_ptr<X11Desktop>(new X11Desktop(events, control, opcode, XTestKeyboard(events)));
}

X11Desktop::X11Desktop(_XDisplay* events, _XDisplay* control, int xinputOpcode, int xtestKeyboard)
    : events_(events), control_(control), xinputOpcode_(xinputOpcode), xtestKeyboard_(xtestKeyboard), keyMap_(control),
      grabs_(control), typist_(control, grabs_, own_) {
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        wake_[0] = wake_[1] = -1;
    }
    XSetIOErrorExitHandler(events_, OnConnectionLost, this);
    XSetIOErrorExitHandler(control_, OnConnectionLost, this);
}

X11Desktop::~X11Desktop() {
    Stop();
    if (Desktop* desktop = desktop_.load()) {
        desktop->SetBackEnd(nullptr);
    }
    {
        std::lock_guard<std::mutex> guard(controlLock_);
        // After a lost connection Xlib keeps the display locked by the thread
        // that met the loss: it is left as it is.
        if (!lost_) {
            for (const auto& [vk, keycode] : pressed_) {
                typist_.Release(keycode);
            }
            if (altSent_) {
                PressVirtualKey(VK_MENU, true);
            }
            grabs_.GiveBackAll();
            typist_.RestoreSpareKeys();
            XCloseDisplay(control_);
            XCloseDisplay(events_);
        }
    }
    for (int fd : wake_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void X11Desktop::SetTypingLayout(std::function<LayoutId()> layout) { typingLayout_ = std::move(layout); }

void X11Desktop::SetOnLost(std::function<void()> onLost) { onLost_ = std::move(onLost); }

void X11Desktop::OnConnectionLost(_XDisplay*, void* self) {
    auto* desktop = static_cast<X11Desktop*>(self);
    if (!desktop->lost_.exchange(true)) {
        if (desktop->wake_[1] >= 0) {
            [[maybe_unused]] ssize_t written = ::write(desktop->wake_[1], "x", 1);
        }
        if (desktop->onLost_) {
            desktop->onLost_();
        }
    }
    // Returning (rather than exiting, Xlib's default) leaves the connection
    // dead; the program goes on and shuts down in its own time.
}

bool X11Desktop::Start(Desktop& desktop) {
    if (reader_.joinable() || lost_ || wake_[0] < 0) {
        return false;
    }
    desktop_.store(&desktop);
    desktop.SetBackEnd(this);
    stopping_ = false;
    try {
        reader_ = std::thread([this] { Run(); });
    } catch (...) {
        desktop.SetBackEnd(nullptr);
        desktop_.store(nullptr);
        return false;
    }
    return true;
}

void X11Desktop::Stop() {
    if (!reader_.joinable()) {
        return;
    }
    stopping_ = true;
    [[maybe_unused]] ssize_t written = ::write(wake_[1], "x", 1);
    reader_.join();
}

void X11Desktop::DrainControl() {
    // The events of the grabs (the keys they took) are not needed: the raw
    // events report those keys.
    while (!lost_ && XPending(control_) > 0) {
        XEvent event;
        XNextEvent(control_, &event);
    }
}

void X11Desktop::Run() {
    pollfd fds[3] = {
        {ConnectionNumber(events_), POLLIN, 0}, {ConnectionNumber(control_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
    while (!stopping_ && !lost_) {
        // Events Xlib has read already wait in its queue, where poll cannot see them.
        if (XPending(events_) == 0) {
            if (::poll(fds, 3, -1) < 0 && errno != EINTR) {
                break;
            }
            if (fds[2].revents) {
                char buffer[16];
                while (::read(wake_[0], buffer, sizeof buffer) > 0) {}
                continue;
            }
            if (fds[1].revents) {
                std::lock_guard<std::mutex> guard(controlLock_);
                DrainControl();
            }
            if (lost_ || XPending(events_) == 0) {
                continue;
            }
        }
        std::vector<std::pair<unsigned, bool>> keys;
        while (!lost_ && XPending(events_) > 0) {
            XEvent event;
            XNextEvent(events_, &event);
            if (event.type != GenericEvent || event.xcookie.extension != xinputOpcode_ ||
                !XGetEventData(events_, &event.xcookie)) {
                continue;
            }
            const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
            bool press = raw->evtype == XI_RawKeyPress;
            if (press || raw->evtype == XI_RawKeyRelease) {
                auto keycode = static_cast<unsigned>(raw->detail);
                // What this program typed comes back here: it is no key of the keyboard.
                bool typedHere = (xtestKeyboard_ < 0 || raw->sourceid == xtestKeyboard_) && own_.Take(keycode, press);
                if (!typedHere) {
                    keys.emplace_back(keycode, press);
                }
            }
            XFreeEventData(events_, &event.xcookie);
        }
        // The hooks run outside every lock of this back end: they may type.
        Desktop* desktop = desktop_.load();
        for (const auto& [keycode, press] : keys) {
            uint32_t vk = keyMap_.VirtualKey(keycode);
            desktop->KeyFromDevice(vk != 0 ? vk : kNoVirtualKey, press);
        }
    }
}

bool X11Desktop::TakeKeys(const std::function<bool(uint32_t vk)>& which) {
    std::lock_guard<std::mutex> guard(controlLock_);
    if (lost_) {
        return false;
    }
    grabs_.GiveBack(kKeySet);
    return grabs_.Take(kKeySet, keyMap_.Keycodes(which), 0, ShiftMask | LockMask | keyMap_.NumLockMask());
}

void X11Desktop::GiveBackKeys() {
    std::lock_guard<std::mutex> guard(controlLock_);
    if (!lost_) {
        grabs_.GiveBack(kKeySet);
    }
}

bool X11Desktop::TakeCtrlAltKey(uint32_t vk) {
    std::lock_guard<std::mutex> guard(controlLock_);
    if (lost_) {
        return false;
    }
    unsigned required = ControlMask | keyMap_.AltMask();
    std::vector<unsigned> keycodes = keyMap_.Keycodes([vk](uint32_t key) { return key == vk; });
    return !keycodes.empty() && grabs_.Take(kHotkeySet, keycodes, required, 0xFFu & ~required);
}

WindowId X11Desktop::FocusedWindow() {
    std::lock_guard<std::mutex> guard(controlLock_);
    if (lost_) {
        return 0;
    }
    ::Window focus = None;
    int revertTo = 0;
    XGetInputFocus(control_, &focus, &revertTo);
    if (focus == PointerRoot) {
        focus = DefaultRootWindow(control_);
    }
    return static_cast<WindowId>(focus);
}

LayoutId X11Desktop::ForegroundLayout() {
    std::lock_guard<std::mutex> guard(controlLock_);
    if (lost_) {
        return 0;
    }
    XkbStateRec state {};
    if (XkbGetState(control_, XkbUseCoreKbd, &state) != Success) {
        return 0;
    }
    return LayoutOfGroup(keyMap_.Symbols(), state.group);
}

LayoutId X11Desktop::TypingLayout() { return typingLayout_ ? typingLayout_() : ForegroundLayout(); }

bool X11Desktop::PostMessage(WindowId, uint32_t message, uint32_t wParam, uint32_t) {
    // Typed into the window that has the focus now: X can send keys to no other.
    switch (message) {
    case WM_KEYDOWN: return KeyDown(wParam);
    case WM_KEYUP: return KeyUp(wParam);
    case WM_CHAR: return TypeCharacter(AnsiCharacter(TypingLayout(), static_cast<uint8_t>(wParam & 0xFF)));
    default: return false;
    }
}

bool X11Desktop::KeyDown(uint32_t vk) {
    // The character the window's layout would make of the key under the Shift held now.
    Desktop* desktop = desktop_.load();
    bool shift = desktop != nullptr && desktop->Keys().IsHeld(VK_SHIFT);
    wchar_t c = LayoutCharacter(TypingLayout(), vk, shift);
    std::lock_guard<std::mutex> guard(controlLock_);
    if (lost_) {
        return false;
    }
    unsigned keycode = c != 0 ? typist_.PressCharacter(c) : 0;
    if (keycode == 0) {
        keycode = keyMap_.Keycode(vk);
        if (keycode == 0) {
            return false;
        }
        typist_.Press(keycode);
    }
    if (auto earlier = pressed_.find(vk); earlier != pressed_.end() && earlier->second != keycode) {
        typist_.Release(earlier->second);
    }
    pressed_[vk] = keycode;
    return true;
}

bool X11Desktop::KeyUp(uint32_t vk) {
    std::lock_guard<std::mutex> guard(controlLock_);
    auto it = pressed_.find(vk);
    if (lost_ || it == pressed_.end()) {
        return false;
    }
    typist_.Release(it->second);
    pressed_.erase(it);
    return true;
}

bool X11Desktop::TypeCharacter(wchar_t c) {
    if (c == 0 || c == L'\uFFFD') {
        return false;
    }
    std::lock_guard<std::mutex> guard(controlLock_);
    unsigned keycode = lost_ ? 0 : typist_.PressCharacter(c);
    if (keycode != 0) {
        typist_.Release(keycode);
    }
    return keycode != 0;
}

void X11Desktop::PressVirtualKey(uint32_t vk, bool up) {
    if (unsigned keycode = keyMap_.Keycode(vk)) {
        if (up) {
            typist_.Release(keycode);
        } else {
            typist_.Press(keycode);
        }
    }
}

void X11Desktop::InjectKey(uint32_t vk, bool up) {
    LayoutId layout = vk == VK_MENU && up ? TypingLayout() : 0;
    wchar_t composed = 0;
    {
        std::lock_guard<std::mutex> guard(controlLock_);
        if (lost_) {
            return;
        }
        // X has no Alt codes: an injected Alt is held back until it is clear
        // whether keypad digits follow, which are then composed here.
        if (vk == VK_MENU && !up && !altSent_) {
            altPending_ = true;
            altCode_.Reset();
            return;
        }
        if (altPending_) {
            if (IsKeypadDigit(vk)) {
                if (!up) {
                    altCode_.Digit(vk);
                }
                return;
            }
            altPending_ = false;
            if (vk == VK_MENU && up) {
                // An Alt alone was never sent, and nothing is released.
                composed = altCode_.Finish(layout);
                if (composed == 0) {
                    return;
                }
            } else {
                // Another key under the injected Alt: the Alt goes down first.
                altSent_ = true;
                PressVirtualKey(VK_MENU, false);
            }
        }
        if (composed == 0) {
            if (vk == VK_MENU && up) {
                altSent_ = false;
            }
            PressVirtualKey(vk, up);
            return;
        }
    }
    TypeCharacter(composed);
}

} // namespace kel::hook::x11
