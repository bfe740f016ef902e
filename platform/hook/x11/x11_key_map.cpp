#include "platform/hook/x11/x11_key_map.h"

#include <cstring>
#include <string_view>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XKBstr.h>
#include <X11/keysym.h>

#include "platform/hook/x11/x11_key_names.h"

namespace kel::hook::x11 {
namespace {

// The modifier bits the key of the keysym sets; fallback when no key does.
unsigned ModifierOf(Display* display, KeySym keysym, unsigned fallback) {
    KeyCode keycode = XKeysymToKeycode(display, keysym);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) {
        return fallback;
    }
    unsigned mask = 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (keycode && map->modifiermap[modifier * map->max_keypermod + k] == keycode) {
                mask |= 1u << modifier;
            }
        }
    }
    XFreeModifiermap(map);
    return mask ? mask : fallback;
}

} // namespace

X11KeyMap::X11KeyMap(_XDisplay* display) {
    numLockMask_ = ModifierOf(display, XK_Num_Lock, Mod2Mask);
    altMask_ = ModifierOf(display, XK_Alt_L, Mod1Mask);
    XkbDescPtr xkb = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!xkb) {
        return;
    }
    if (XkbGetNames(display, XkbKeyNamesMask | XkbSymbolsNameMask, xkb) == Success && xkb->names) {
        if (xkb->names->keys) {
            for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code && keycode < 256; ++keycode) {
                const char* name = xkb->names->keys[keycode].name;
                std::string_view view(name, strnlen(name, XkbKeyNameLength));
                vkOf_[static_cast<size_t>(keycode)] = static_cast<uint8_t>(VirtualKeyOfKeyName(view));
            }
        }
        if (xkb->names->symbols != None) {
            if (char* symbols = XGetAtomName(display, xkb->names->symbols)) {
                symbols_ = symbols;
                XFree(symbols);
            }
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
}

uint32_t X11KeyMap::VirtualKey(unsigned keycode) const { return keycode < vkOf_.size() ? vkOf_[keycode] : 0; }

unsigned X11KeyMap::Keycode(uint32_t vk) const {
    for (unsigned keycode = 1; keycode < vkOf_.size(); ++keycode) {
        if (vk != 0 && vkOf_[keycode] == vk) {
            return keycode;
        }
    }
    return 0;
}

std::vector<unsigned> X11KeyMap::Keycodes(const std::function<bool(uint32_t vk)>& which) const {
    std::vector<unsigned> keycodes;
    for (unsigned keycode = 1; keycode < vkOf_.size(); ++keycode) {
        if (vkOf_[keycode] != 0 && which(vkOf_[keycode])) {
            keycodes.push_back(keycode);
        }
    }
    return keycodes;
}

} // namespace kel::hook::x11
