#include "platform/hook/x11/x11_typist.h"

#include <algorithm>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XKBstr.h>
#include <X11/extensions/XTest.h>

#include "platform/hook/x11/x11_keysyms.h"

namespace kel::hook::x11 {
namespace {

constexpr size_t kSpareKeys = 4;

} // namespace

X11Typist::X11Typist(_XDisplay* display, X11Grabs& grabs, X11OwnEvents& own)
    : display_(display), grabs_(grabs), own_(own) {}

void X11Typist::FindSpareKeys() {
    sparesFound_ = true;
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display_, &minKeycode, &maxKeycode);
    int perKeycode = 0;
    KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(minKeycode), maxKeycode - minKeycode + 1,
                                      &perKeycode);
    if (!map) {
        return;
    }
    // From the top, where key codes no keyboard sends are found.
    for (int keycode = maxKeycode; keycode >= minKeycode && spares_.size() < kSpareKeys; --keycode) {
        const KeySym* syms = map + static_cast<ptrdiff_t>(keycode - minKeycode) * perKeycode;
        if (std::all_of(syms, syms + perKeycode, [](KeySym sym) { return sym == NoSymbol; })) {
            spares_.push_back({static_cast<unsigned>(keycode)});
        }
    }
    XFree(map);
}

unsigned X11Typist::KeymapKeycode(uint32_t keysym) {
    wchar_t wanted = CharacterOfKeysym(keysym);
    XkbDescPtr xkb = XkbGetMap(display_, XkbAllClientInfoMask, XkbUseCoreKbd);
    if (!xkb) {
        return 0;
    }
    XkbStateRec state {};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    // Caps Lock is left out: it changes a letter in the window as it would
    // change a key posted on Windows.
    unsigned modifiers = XkbBuildCoreState(state.mods & ~LockMask, state.group);
    char down[32] = {};
    XQueryKeymap(display_, down);
    unsigned found = 0;
    for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code && found == 0; ++keycode) {
        // A key held now (by the user, as a braille dot) would be pressed twice.
        if (down[keycode / 8] & (1 << (keycode % 8))) {
            continue;
        }
        unsigned consumed = 0;
        KeySym sym = NoSymbol;
        if (XkbTranslateKeyCode(xkb, static_cast<KeyCode>(keycode), modifiers, &consumed, &sym) && sym != NoSymbol &&
            (sym == keysym || (wanted != 0 && CharacterOfKeysym(static_cast<uint32_t>(sym)) == wanted))) {
            found = static_cast<unsigned>(keycode);
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    return found;
}

unsigned X11Typist::SpareKeycode(uint32_t keysym) {
    if (!sparesFound_) {
        FindSpareKeys();
    }
    if (spares_.empty()) {
        return 0;
    }
    auto spare = std::find_if(spares_.begin(), spares_.end(), [keysym](const Spare& s) { return s.keysym == keysym; });
    if (spare == spares_.end()) {
        spare = std::min_element(spares_.begin(), spares_.end(),
                                 [](const Spare& a, const Spare& b) { return a.lastUse < b.lastUse; });
        // The same keysym on both levels, so Shift held makes no difference.
        KeySym syms[2] = {keysym, keysym};
        XChangeKeyboardMapping(display_, static_cast<int>(spare->keycode), 2, syms, 1);
        spare->keysym = keysym;
    }
    spare->lastUse = ++uses_;
    return spare->keycode;
}

void X11Typist::Send(unsigned keycode, bool press) {
    // A grab of this program that a held key has made active would take the
    // event: end it, so the key reaches the focused window.
    XUngrabKeyboard(display_, CurrentTime);
    bool grabbed = press && grabs_.IsTaken(keycode);
    if (grabbed) {
        grabs_.Suspend(keycode);
    }
    own_.Note(keycode, press);
    XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
    if (grabbed) {
        grabs_.Resume(keycode);
    }
    XFlush(display_);
}

unsigned X11Typist::PressCharacter(wchar_t c) {
    uint32_t keysym = KeysymOfCharacter(c);
    unsigned keycode = 0;
    auto spare = std::find_if(spares_.begin(), spares_.end(), [keysym](const Spare& s) { return s.keysym == keysym; });
    if (spare != spares_.end()) {
        spare->lastUse = ++uses_;
        keycode = spare->keycode;
    } else {
        keycode = KeymapKeycode(keysym);
    }
    if (keycode == 0) {
        keycode = SpareKeycode(keysym);
    }
    if (keycode != 0) {
        Press(keycode);
    }
    return keycode;
}

void X11Typist::Press(unsigned keycode) { Send(keycode, true); }

void X11Typist::Release(unsigned keycode) { Send(keycode, false); }

void X11Typist::RestoreSpareKeys() {
    for (Spare& spare : spares_) {
        if (spare.keysym != 0) {
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(display_, static_cast<int>(spare.keycode), 1, &none, 1);
            spare.keysym = 0;
        }
    }
    XSync(display_, False);
}

} // namespace kel::hook::x11
