#include "testing/x11_text_window.h"

#include <clocale>

#include <poll.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kel::testing {

using Clock = std::chrono::steady_clock;

X11TextWindow::X11TextWindow(const std::string& display) {
    // The input method that reads keys as text needs a UTF-8 locale.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    XSetLocaleModifiers("@im=none");
    display_ = XOpenDisplay(display.c_str());
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(display_, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (im_) {
        ic_ = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window_, XNFocusWindow,
                        window_, nullptr);
    }
    XMapWindow(display_, window_);
    for (auto end = Clock::now() + std::chrono::seconds(5); !mapped_ && Clock::now() < end;) Pump(50);
    ready_ = mapped_ && ic_ != nullptr;
    Focus();
}

X11TextWindow::~X11TextWindow() {
    if (ic_) XDestroyIC(ic_);
    if (im_) XCloseIM(im_);
    if (display_) XCloseDisplay(display_);
}

void X11TextWindow::Focus() {
    if (!display_) return;
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
}

bool X11TextWindow::Pump(int ms) {
    if (!display_) return false;
    if (XPending(display_) == 0) {
        pollfd p {ConnectionNumber(display_), POLLIN, 0};
        if (poll(&p, 1, ms) <= 0 || XPending(display_) == 0) return false;
    }
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify) {
            mapped_ = true;
        } else if (event.type == MappingNotify) {
            // The map changed (a spare key mapped to a character): read it again.
            XRefreshKeyboardMapping(&event.xmapping);
        } else if (event.type == KeyPress) {
            char buffer[64];
            KeySym keysym = NoSymbol;
            Status status = 0;
            int length = Xutf8LookupString(ic_, &event.xkey, buffer, sizeof buffer - 1, &keysym, &status);
            std::string text;
            if (status == XLookupChars || status == XLookupBoth) text.assign(buffer, static_cast<size_t>(length));
            presses_.push_back({event.xkey.keycode, event.xkey.state, keysym, text});
        }
    }
    return true;
}

std::string X11TextWindow::Text() const {
    std::string text;
    for (const X11KeyPress& press : presses_) {
        if ((press.state & ControlMask) == 0) text += press.text;
    }
    return text;
}

bool X11TextWindow::WaitForText(const std::string& expected, std::chrono::milliseconds limit) {
    for (auto end = Clock::now() + limit; Text().size() < expected.size() && Clock::now() < end;) Pump(20);
    return Text() == expected;
}

bool X11TextWindow::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (auto end = Clock::now() + limit; !done() && Clock::now() < end;) Pump(20);
    return done();
}

void X11TextWindow::Settle(std::chrono::milliseconds time) {
    for (auto end = Clock::now() + time; Clock::now() < end;) Pump(10);
}

bool X11TextWindow::WaitForPress(std::chrono::milliseconds limit, Clock::time_point& at) {
    size_t before = presses_.size();
    for (auto end = Clock::now() + limit; presses_.size() == before && Clock::now() < end;) Pump(5);
    at = Clock::now();
    return presses_.size() > before;
}

} // namespace kel::testing
