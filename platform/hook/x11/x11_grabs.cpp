#include "platform/hook/x11/x11_grabs.h"

#include <algorithm>

#include <X11/Xlib.h>

#include "platform/hook/x11/x11_error_trap.h"

namespace kel::hook::x11 {

void X11Grabs::Apply(const Grab& grab, bool take) {
    ::Window root = DefaultRootWindow(display_);
    // Every subset of the optional bits, the empty one last.
    for (unsigned extra = grab.optional;; extra = (extra - 1) & grab.optional) {
        unsigned modifiers = grab.required | extra;
        if (take) {
            XGrabKey(display_, static_cast<int>(grab.keycode), modifiers, root, False, GrabModeAsync, GrabModeAsync);
        } else {
            XUngrabKey(display_, static_cast<int>(grab.keycode), modifiers, root);
        }
        if (extra == 0) {
            break;
        }
    }
}

bool X11Grabs::Take(int set, const std::vector<unsigned>& keycodes, unsigned required, unsigned optional) {
    X11ErrorTrap trap(display_);
    for (unsigned keycode : keycodes) {
        Grab grab {set, keycode, required, optional & ~required};
        Apply(grab, true);
        grabs_.push_back(grab);
    }
    return trap.Passed();
}

void X11Grabs::GiveBack(int set) {
    for (const Grab& grab : grabs_) {
        if (grab.set == set) {
            Apply(grab, false);
        }
    }
    std::erase_if(grabs_, [set](const Grab& grab) { return grab.set == set; });
    XFlush(display_);
}

void X11Grabs::GiveBackAll() {
    for (const Grab& grab : grabs_) {
        Apply(grab, false);
    }
    grabs_.clear();
    XSync(display_, False);
}

bool X11Grabs::IsTaken(unsigned keycode) const {
    return std::any_of(grabs_.begin(), grabs_.end(), [keycode](const Grab& grab) { return grab.keycode == keycode; });
}

void X11Grabs::Suspend(unsigned keycode) {
    for (const Grab& grab : grabs_) {
        if (grab.keycode == keycode) {
            Apply(grab, false);
        }
    }
}

void X11Grabs::Resume(unsigned keycode) {
    for (const Grab& grab : grabs_) {
        if (grab.keycode == keycode) {
            Apply(grab, true);
        }
    }
}

} // namespace kel::hook::x11
