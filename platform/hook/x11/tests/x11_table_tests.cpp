// The tables of the X11 back end: keys by their place, characters and
// keysyms, layouts by the keyboard's symbols, and this program's own events.
#include <gtest/gtest.h>

#include "platform/hook/hook_types.h"
#include "platform/hook/x11/x11_key_names.h"
#include "platform/hook/x11/x11_keysyms.h"
#include "platform/hook/x11/x11_layout.h"
#include "platform/hook/x11/x11_own_events.h"

namespace kel::hook::x11 {
namespace {

TEST(X11Tables, KeysAreNamedByTheirPlaceOnAUsKeyboard) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"AC04", 'F'},
        {"AC03", 'D'},
        {"AC02", 'S'},
        {"AC07", 'J'},
        {"AC08", 'K'},
        {"AC09", 'L'},
        {"AD01", 'Q'},
        {"AB07", 'M'},
        {"AE01", '1'},
        {"AE10", '0'},
        {"AE11", VK_OEM_MINUS},
        {"AE12", VK_OEM_PLUS},
        {"AC10", VK_OEM_1},
        {"AB10", VK_OEM_2},
        {"LSGT", VK_OEM_102},
        {"TLDE", VK_OEM_3},
        {"FK12", VK_F12},
        {"FK01", VK_F1},
        {"KP5", VK_NUMPAD5},
        {"KPSU", VK_SUBTRACT},
        {"LFSH", VK_SHIFT},
        {"RTSH", VK_SHIFT},
        {"RCTL", VK_CONTROL},
        {"RALT", VK_MENU},
        {"LWIN", VK_LWIN},
        {"INS", VK_INSERT},
        {"SPCE", VK_SPACE},
        {"RTRN", VK_RETURN},
        // Places no Windows key has, and names that only look like places.
        {"AC12", VK_OEM_5},
        {"AC13", 0},
        {"AB11", 0},
        {"FK25", 0},
        {"I120", 0},
        {"LVL3", 0},
        {"", 0},
        {"AC0", 0},
    };
    for (const auto& [name, vk] : cases) {
        EXPECT_EQ(VirtualKeyOfKeyName(name), vk) << name;
    }
}

TEST(X11Tables, CharactersAndKeysymsGoBothWays) {
    EXPECT_EQ(KeysymOfCharacter(L'b'), 0x62u);
    EXPECT_EQ(KeysymOfCharacter(L'\u00D7'), 0xD7u);
    EXPECT_EQ(KeysymOfCharacter(L'\u0627'), 0x1000627u);
    EXPECT_EQ(KeysymOfCharacter(L'\u06AF'), 0x10006AFu);
    EXPECT_EQ(CharacterOfKeysym(0x62), L'b');
    EXPECT_EQ(CharacterOfKeysym(0x1000627), L'\u0627');
    // The Arabic keysyms of Persian layouts: alef, beh, comma, sukun.
    EXPECT_EQ(CharacterOfKeysym(0x5C7), L'\u0627');
    EXPECT_EQ(CharacterOfKeysym(0x5C8), L'\u0628');
    EXPECT_EQ(CharacterOfKeysym(0x5AC), L'\u060C');
    EXPECT_EQ(CharacterOfKeysym(0x5F2), L'\u0652');
    // Keys that type no character: Shift, F12, control characters.
    EXPECT_EQ(CharacterOfKeysym(0xFFE1), 0);
    EXPECT_EQ(CharacterOfKeysym(0xFFC9), 0);
    EXPECT_EQ(CharacterOfKeysym(0x1000007), 0);
    EXPECT_EQ(CharacterOfKeysym(0x10000E9), L'\u00E9');
}

TEST(X11Tables, TheGroupInUsePicksTheLayout) {
    EXPECT_EQ(LayoutOfGroup("pc+us+inet(evdev)", 0), LAYOUT_US_ENGLISH);
    EXPECT_EQ(LayoutOfGroup("pc+us(intl)+inet(evdev)", 0), LAYOUT_US_ENGLISH);
    EXPECT_EQ(LayoutOfGroup("pc+us+ir:2+inet(evdev)+group(alt_shift_toggle)", 0), LAYOUT_US_ENGLISH);
    EXPECT_EQ(LayoutOfGroup("pc+us+ir:2+inet(evdev)+group(alt_shift_toggle)", 1), LAYOUT_PERSIAN);
    EXPECT_EQ(LayoutOfGroup("pc+ir+us:2+inet(evdev)", 0), LAYOUT_PERSIAN);
    EXPECT_EQ(LayoutOfGroup("pc+de+inet(evdev)", 0), 0u);
    EXPECT_EQ(LayoutOfGroup("pc+us+inet(evdev)", 1), 0u);
    EXPECT_EQ(LayoutOfGroup("", 0), 0u);
}

TEST(X11Tables, OwnEventsAreTakenOnceInAnyOrderAndForgottenAfterTwoSeconds) {
    X11OwnEvents own;
    auto start = X11OwnEvents::Clock::now();
    own.Note(56, true, start);
    own.Note(56, false, start);
    own.Note(50, true, start);
    EXPECT_TRUE(own.Take(56, false, start));
    EXPECT_FALSE(own.Take(56, false, start)); // one release noted, not two
    EXPECT_FALSE(own.Take(41, true, start));  // a key of the keyboard
    EXPECT_TRUE(own.Take(50, true, start));
    EXPECT_TRUE(own.Take(56, true, start));
    EXPECT_FALSE(own.Take(56, true, start));
    own.Note(41, true, start);
    EXPECT_FALSE(own.Take(41, true, start + std::chrono::milliseconds(2100)));
}

} // namespace
} // namespace kel::hook::x11
