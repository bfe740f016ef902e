#pragma once
// A window of a test's own on an X display, standing for the application a
// user types into: it takes the keyboard focus and records every key press
// that reaches it, with the text the press types as an application reads it
// (Xutf8LookupString) and the modifiers held.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;
struct _XIM;
struct _XIC;

namespace kel::testing {

struct X11KeyPress {
    unsigned keycode;
    unsigned state;       // the modifier bits (ShiftMask, ControlMask...)
    unsigned long keysym; // what the key gives under those modifiers
    std::string text;     // UTF-8; empty for a key that types nothing
};

class X11TextWindow {
public:
    explicit X11TextWindow(const std::string& display);
    ~X11TextWindow();
    X11TextWindow(const X11TextWindow&) = delete;
    X11TextWindow& operator=(const X11TextWindow&) = delete;

    // Mapped and focused.
    bool Ready() const { return ready_; }
    // Takes the focus again.
    void Focus();
    // The X window id.
    unsigned long Id() const { return window_; }

    // Reads the events that come, until the text typed so far is at least as
    // long as expected (true when it is then equal) or the time is up.
    bool WaitForText(const std::string& expected, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Reads the events that come until done() is true (then true) or the time is up.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Reads the events that come for the given time (to see that nothing more does).
    void Settle(std::chrono::milliseconds time);
    // Reads until a press arrives or the time is up; the time it was read
    // (steady clock), or none.
    bool WaitForPress(std::chrono::milliseconds limit, std::chrono::steady_clock::time_point& at);

    // What an editor would insert: the text of the presses, but those under
    // Ctrl, which are commands.
    std::string Text() const;
    const std::vector<X11KeyPress>& Presses() const { return presses_; }
    void Clear() { presses_.clear(); }

private:
    // Reads what is there, waiting up to ms for the first event; false when none came.
    bool Pump(int ms);

    _XDisplay* display_ = nullptr;
    _XIM* im_ = nullptr;
    _XIC* ic_ = nullptr;
    unsigned long window_ = 0;
    bool mapped_ = false;
    bool ready_ = false;
    std::vector<X11KeyPress> presses_;
};

} // namespace kel::testing
