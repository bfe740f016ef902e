#pragma once
// Types into the focused window through XTest. A character goes out on a
// key of the keyboard map that gives it under the modifiers held now; when
// the map has none (a Persian letter on a Latin layout), a spare key code
// (one the map leaves empty) is mapped to it for the moment, as xdotool
// does. A few spare key codes are used in turn, each keeping its character
// until it is needed for another, so a window that reads the changed map a
// little late still reads the right one. Not thread-safe: the owner
// serialises the calls with its other uses of the display.
#include <cstdint>
#include <vector>

#include "platform/hook/x11/x11_grabs.h"
#include "platform/hook/x11/x11_own_events.h"

struct _XDisplay;

namespace kel::hook::x11 {

class X11Typist {
public:
    X11Typist(_XDisplay* display, X11Grabs& grabs, X11OwnEvents& own);

    // Presses a key that types c; returns its key code, 0 when there is none.
    unsigned PressCharacter(wchar_t c);
    // A key goes down or up in the focused window, also a key this program
    // grabbed and a key held while another of its grabs is active.
    void Press(unsigned keycode);
    void Release(unsigned keycode);
    // Leaves the spare key codes empty again.
    void RestoreSpareKeys();

private:
    struct Spare {
        unsigned keycode;
        uint32_t keysym = 0;
        uint64_t lastUse = 0;
    };
    void FindSpareKeys();
    unsigned KeymapKeycode(uint32_t keysym);
    unsigned SpareKeycode(uint32_t keysym);
    void Send(unsigned keycode, bool press);

    _XDisplay* display_;
    X11Grabs& grabs_;
    X11OwnEvents& own_;
    std::vector<Spare> spares_;
    bool sparesFound_ = false;
    uint64_t uses_ = 0;
};

} // namespace kel::hook::x11
