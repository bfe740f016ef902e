// build/bin/braille-keyboard as a user runs it: on an X server of its own,
// with XTest pressing the keys (xdotool holding one down) and a window of the
// test's own holding the focus and recording what reaches it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "testing/child_program.h"
#include "testing/virtual_display.h"
#include "testing/x11_text_window.h"

namespace {

using namespace std::chrono_literals;
using kel::testing::ChildProgram;

bool grabRefused = false;

int NoteRefusal(Display*, XErrorEvent* error) {
    grabRefused = grabRefused || error->error_code == BadAccess;
    return 0;
}

// Whether a client of its own can grab the key with the modifiers.
bool CanGrab(const std::string& name, KeySym keysym, unsigned modifiers) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    XErrorHandler previous = XSetErrorHandler(NoteRefusal);
    grabRefused = false;
    XGrabKey(display, XKeysymToKeycode(display, keysym), modifiers, DefaultRootWindow(display), False, GrabModeAsync,
             GrabModeAsync);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return !grabRefused;
}

// Whether some key of the display's keyboard map gives the keysym.
bool MapHolds(const std::string& name, KeySym keysym) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    int low = 0, high = 0, perKey = 0;
    XDisplayKeycodes(display, &low, &high);
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perKey);
    bool found = false;
    for (int i = 0; map && i < (high - low + 1) * perKey; ++i) found = found || map[i] == keysym;
    if (map) XFree(map);
    XCloseDisplay(display);
    return found;
}

// Presses the keys of keys ("f+d", "ctrl+alt+F12") down together, as one
// batch of XTest requests, holds them 20 ms and lets them go. A chord ends
// 30 ms after its last key: pressed one by one (as xdotool presses them), a
// busy machine could part the keys by more than that and make two chords of
// one. False when a key has no key code.
bool PressTogether(const std::string& name, const std::string& keys) {
    static const std::map<std::string, std::string> kModifiers = {
        {"ctrl", "Control_L"}, {"alt", "Alt_L"}, {"shift", "Shift_L"}, {"super", "Super_L"}};
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    std::vector<KeyCode> codes;
    for (size_t at = 0; at <= keys.size();) {
        size_t end = keys.find('+', at);
        if (end == std::string::npos) end = keys.size();
        std::string key = keys.substr(at, end - at);
        if (auto modifier = kModifiers.find(key); modifier != kModifiers.end()) key = modifier->second;
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key.c_str()));
        if (code == 0) {
            XCloseDisplay(display);
            return false;
        }
        codes.push_back(code);
        at = end + 1;
    }
    for (KeyCode code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(20ms);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(display, *code, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool SharedStateExists() {
    int fd = shm_open(("/Kestrip-" + std::to_string(geteuid())).c_str(), O_RDONLY, 0);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

class BrailleKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        ASSERT_TRUE(window.Ready());
    }
    void TearDown() override {
        // Ended as a user ends it, so it gives its keys and shared state back.
        if (host && host->Signal(SIGTERM)) {
            EXPECT_EQ(host->Exit(10s), 0) << host->Output();
        }
    }
    void Start(const std::vector<std::string>& args) {
        host = std::make_unique<ChildProgram>(BRAILLE_KEYBOARD_PROGRAM, args,
                                              std::map<std::string, std::string> {{"DISPLAY", display.Name()}},
                                              ChildProgram::Read::OutputAndErrors);
        ASSERT_TRUE(host->WaitFor("braille keyboard ready", 10s)) << host->Output();
    }
    void Keys(const std::string& keys) { ASSERT_TRUE(PressTogether(display.Name(), keys)) << keys; }
    // Keys that type something; waits until the window's text is expected.
    void Type(const std::string& keys, const std::string& expected) {
        Keys(keys);
        ASSERT_TRUE(window.WaitForText(expected)) << keys << ": \"" << window.Text() << "\"";
    }
    // Keys of a chord that types nothing; waits until the chord is surely
    // over (it ends 60 to 90 ms after its last key reaches the program; a
    // busy machine may deliver the key and wake the chord thread later).
    void Silent(const std::string& keys) {
        Keys(keys);
        window.Settle(1000ms);
    }
    // Waits until the keys braille mode takes are taken (or given back):
    // whether a client of the test's own can grab F.
    bool LettersTaken(bool taken) {
        return window.WaitUntil([&] { return CanGrab(display.Name(), XK_f, 0) != taken; });
    }
    // Presses that reached the window with the keysym and exactly the Ctrl state given.
    size_t PressesOf(KeySym keysym, bool ctrl) const {
        size_t count = 0;
        for (const auto& press : window.Presses()) {
            count += press.keysym == keysym && ((press.state & ControlMask) != 0) == ctrl;
        }
        return count;
    }

    kel::testing::VirtualDisplay display;
    kel::testing::X11TextWindow window {display.Name()};
    std::unique_ptr<ChildProgram> host;
};

TEST_F(BrailleKeyboard, AChordTypesItsLetterAndNoneOfItsKeysReachTheWindow) {
    Start({"--on", "--language", "en"});
    Type("f+d", "b");
    window.Settle(200ms);
    EXPECT_EQ(window.Text(), "b");
    EXPECT_EQ(PressesOf(XK_f, false) + PressesOf(XK_d, false), 0u);
    // A letter that is no braille key is kept from the window too.
    Silent("a");
    EXPECT_EQ(window.Text(), "b");
}

TEST_F(BrailleKeyboard, EachKeyAloneIsItsDot) {
    Start({"--on", "--language", "en"});
    // Dots 1 to 4 type a , ' @; dot 5 is the prefix and dot 6 the capital
    // sign, which the next letter shows.
    Type("f", "a");
    Type("d", "a,");
    Type("s", "a,'");
    Type("j", "a,'@");
    Silent("k");
    Silent("l");
    Type("f", "a,'@A");
}

TEST_F(BrailleKeyboard, TheNumberSignTypesDigitsUntilSpaceOrEnterPassesThrough) {
    Start({"--on", "--language", "en"});
    Silent("s+j+k+l");
    Type("f", "1");
    Type("f+d", "12");
    Type("space", "12 ");
    Type("f", "12 a");
    Silent("s+j+k+l");
    Type("f+d", "12 a2");
    Type("Return", "12 a2\r");
    Type("f+d", "12 a2\rb");
}

TEST_F(BrailleKeyboard, PersianChordsTypePersianLettersAndTheMapIsLeftAsItWas) {
    Start({"--on", "--language", "fa"});
    Type("f", "\u0627");
    Type("f+d", "\u0627\u0628");
    Type("f+d+j+k", "\u0627\u0628\u06AF");
    // The letters went out on spare key codes, emptied again when the program ends.
    EXPECT_TRUE(MapHolds(display.Name(), 0x1000627));
    ASSERT_TRUE(host->Signal(SIGTERM));
    EXPECT_EQ(host->Exit(10s), 0) << host->Output();
    EXPECT_FALSE(MapHolds(display.Name(), 0x1000627));
}

TEST_F(BrailleKeyboard, CtrlKeysAndKeysUnderInsertPassAndCtrlAltF12SwitchesBrailleMode) {
    Start({"--on", "--language", "en"});
    Keys("ctrl+f");
    EXPECT_TRUE(window.WaitUntil([&] { return PressesOf(XK_f, true) == 1; })) << "Ctrl+F reaches the window as Ctrl+F";
    EXPECT_EQ(window.Text(), "");
    // Insert held lets the letters through; let go, they are dots again.
    ASSERT_EQ(display.Xdotool({"keydown", "Insert"}), 0);
    ASSERT_TRUE(LettersTaken(false));
    Type("f", "f");
    ASSERT_EQ(display.Xdotool({"keyup", "Insert"}), 0);
    ASSERT_TRUE(LettersTaken(true));
    Type("f", "fa");
    window.Clear();

    Keys("ctrl+alt+F12");
    ASSERT_TRUE(host->WaitFor("braille mode off\n", 5s)) << host->Output();
    Type("f", "f");
    Keys("ctrl+alt+F12");
    ASSERT_TRUE(host->WaitFor("braille mode on\n", 5s)) << host->Output();
    Type("f", "fa");
    EXPECT_EQ(PressesOf(XK_F12, false) + PressesOf(XK_F12, true), 0u) << "the switch is kept from the window";
}

TEST_F(BrailleKeyboard, AfterSigtermNoGrabAndNoSharedStateIsLeft) {
    Start({"--on"});
    EXPECT_FALSE(CanGrab(display.Name(), XK_f, 0));
    EXPECT_FALSE(CanGrab(display.Name(), XK_F12, ControlMask | Mod1Mask));
    // A second copy finds the shared state taken and ends.
    ChildProgram second(BRAILLE_KEYBOARD_PROGRAM, {}, {{"DISPLAY", display.Name()}});
    EXPECT_EQ(second.Exit(10s), 1);
    EXPECT_NE(second.Output().find("another braille keyboard"), std::string::npos) << second.Output();

    ASSERT_TRUE(host->Signal(SIGTERM));
    EXPECT_EQ(host->Exit(10s), 0) << host->Output();
    EXPECT_TRUE(CanGrab(display.Name(), XK_f, 0));
    EXPECT_TRUE(CanGrab(display.Name(), XK_F12, ControlMask | Mod1Mask));
    EXPECT_FALSE(SharedStateExists());
}

TEST(BrailleKeyboardStart, RefusesToStartWithoutAnXDisplayOrWithAnUnknownOption) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--on"}, {}, 1, "no X display: DISPLAY is not set. It needs an X11 session"},
        {{}, {{"DISPLAY", ":4095"}}, 1, "cannot open the X display \":4095\""},
        {{"--language", "de"}, {}, 2, "unknown language \"de\""},
        {{"--off"}, {}, 2, "unknown option \"--off\""},
    };
    for (const Case& c : cases) {
        ChildProgram program(BRAILLE_KEYBOARD_PROGRAM, c.args, c.env);
        EXPECT_EQ(program.Exit(10s), c.status) << c.message;
        EXPECT_NE(program.Output().find(c.message), std::string::npos) << program.Output();
    }
    EXPECT_FALSE(SharedStateExists());
}

} // namespace
