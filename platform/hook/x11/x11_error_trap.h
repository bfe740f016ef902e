#pragma once
// X protocol errors caught instead of ending the program (Xlib's default),
// counted per display, so a caller can tell whether its requests passed: a
// key grab refused because another program holds it, for one.
struct _XDisplay;

namespace kel::hook::x11 {

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(_XDisplay* display);
    // Waits until the server has answered every request made so far; true
    // when none of those since the trap was set failed.
    bool Passed();

private:
    _XDisplay* display_;
    unsigned long before_;
};

} // namespace kel::hook::x11
