#pragma once
// The desktop back end over an X11 display. The keyboard is read as XInput2
// raw key events on the root window, which report every key whatever window
// has the focus, and each is fed to the desktop's hook chain
// (Desktop::KeyFromDevice). X delivers a key before any program can look at
// it, so what a hook would swallow is taken in advance with passive grabs
// (TakeKeys, TakeCtrlAltKey), which the owner sets to match the hooks. Keys
// and characters posted to other windows, and injected keys, are typed into
// the focused window through XTest; Alt held over keypad digits (an Alt code)
// is composed here and typed as its character.
//
// Two connections: one only reads the raw events, since X withholds them from
// a client while one of its own grabs is active; the other grabs, types and
// asks, under one lock.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/hook/alt_code_composer.h"
#include "platform/hook/desktop.h"
#include "platform/hook/desktop_back_end.h"
#include "platform/hook/x11/x11_grabs.h"
#include "platform/hook/x11/x11_key_map.h"
#include "platform/hook/x11/x11_own_events.h"
#include "platform/hook/x11/x11_typist.h"

struct _XDisplay;

namespace kel::hook::x11 {

class X11Desktop : public DesktopBackEnd {
public:
    // Connects to the display (DISPLAY when null). Null, with the reason in
    // error, when there is no X display or it lacks XInput 2.2 or XTEST.
    static std::unique_ptr<X11Desktop> Open(const char* displayName, std::string& error);
    // Stops, gives every grab back, empties the spare key codes and closes
    // the connections; the desktop is left without a back end.
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // The layout that posted keys are read in (what the window's layout
    // would make of them on Windows); the keyboard's own when not set.
    // Set before Start.
    void SetTypingLayout(std::function<LayoutId()> layout);
    // Called once, on some thread, when the connection to the display is
    // lost; nothing is sent to the display after that. Set before Start.
    void SetOnLost(std::function<void()> onLost);

    // Becomes the desktop's back end and feeds it every key of the keyboard
    // from a thread of its own.
    bool Start(Desktop& desktop);
    // Stops reading the keyboard; typing into windows goes on.
    void Stop();

    // Takes the keys whose virtual keys `which` picks, pressed alone or with
    // Shift, Caps Lock or Num Lock (not with Ctrl, Alt, the Windows keys or
    // AltGr). False when another program holds one of them.
    bool TakeKeys(const std::function<bool(uint32_t vk)>& which);
    void GiveBackKeys();
    // Takes vk pressed with Ctrl and Alt, whatever else is held.
    bool TakeCtrlAltKey(uint32_t vk);

    WindowId FocusedWindow() override;
    LayoutId ForegroundLayout() override;
    bool PostMessage(WindowId id, uint32_t message, uint32_t wParam, uint32_t lParam) override;
    void InjectKey(uint32_t vk, bool up) override;

private:
    X11Desktop(_XDisplay* events, _XDisplay* control, int xinputOpcode, int xtestKeyboard);
    static void OnConnectionLost(_XDisplay* display, void* self);
    void Run();
    void DrainControl(); // controlLock_ held
    LayoutId TypingLayout();
    bool KeyDown(uint32_t vk);
    bool KeyUp(uint32_t vk);
    bool TypeCharacter(wchar_t c);
    void PressVirtualKey(uint32_t vk, bool up); // controlLock_ held

    _XDisplay* events_;
    _XDisplay* control_;
    int xinputOpcode_;
    int xtestKeyboard_; // the device XTest's key events come from; -1 when unknown
    X11KeyMap keyMap_;
    X11OwnEvents own_;

    std::mutex controlLock_;
    X11Grabs grabs_;
    X11Typist typist_;
    std::map<uint32_t, unsigned> pressed_; // the key code of each posted key held down
    AltCodeComposer altCode_;
    bool altPending_ = false; // an injected Alt not yet sent: it may start an Alt code
    bool altSent_ = false;

    std::function<LayoutId()> typingLayout_;
    std::function<void()> onLost_;
    std::atomic<bool> lost_ {false};
    std::atomic<Desktop*> desktop_ {nullptr};
    std::atomic<bool> stopping_ {false};
    int wake_[2] = {-1, -1};
    std::thread reader_;
};

} // namespace kel::hook::x11
