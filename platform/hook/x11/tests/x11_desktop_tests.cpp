// The X11 back end on an X server of its own: the keys of the keyboard
// (pressed with xdotool) reach the hooks by their place, taken keys are kept
// from the focused window, and what is posted or injected is typed into that
// window without coming back as keys of the keyboard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <X11/Xlib.h>

#include "platform/hook/desktop.h"
#include "platform/hook/x11/x11_desktop.h"
#include "testing/virtual_display.h"
#include "testing/x11_text_window.h"

namespace kel::hook::x11 {
namespace {

using namespace std::chrono_literals;

struct Seen {
    uint32_t vk;
    bool down;
    bool injected;
    bool ctrlHeld;
};

class X11DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        ASSERT_TRUE(window.Ready());
        std::string error;
        x11 = X11Desktop::Open(display.Name().c_str(), error);
        ASSERT_TRUE(x11) << error;
        x11->SetTypingLayout([this] { return layout.load(); });
        desktop.Hooks().Install([this](int, const KeyEvent& event) {
            std::lock_guard<std::mutex> guard(lock);
            bool down = event.message == WM_KEYDOWN || event.message == WM_SYSKEYDOWN;
            seen.push_back({event.vk, down, event.injected, desktop.Keys().IsHeld(VK_CONTROL)});
            changed.notify_all();
            return HookVerdict::Pass;
        });
        ASSERT_TRUE(x11->Start(desktop));
    }
    void TearDown() override { x11.reset(); }

    // Waits until the hooks have seen at least n events; a copy of them.
    std::vector<Seen> WaitForEvents(size_t n) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, 5s, [&] { return seen.size() >= n; });
        return seen;
    }
    std::vector<Seen> KeyboardEvents() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Seen> keyboard;
        for (const Seen& s : seen) {
            if (!s.injected) keyboard.push_back(s);
        }
        return keyboard;
    }
    // Waits until the hooks have seen the key go down n times from the keyboard.
    size_t WaitForKeyDowns(uint32_t vk, size_t n) {
        auto count = [&] {
            size_t downs = 0;
            for (const Seen& s : seen) downs += s.vk == vk && s.down && !s.injected;
            return downs;
        };
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, 5s, [&] { return count() >= n; });
        return count();
    }
    void Post(uint32_t vk) {
        WindowId focus = x11->FocusedWindow();
        EXPECT_TRUE(desktop.PostMessage(focus, WM_KEYDOWN, vk, 0));
        EXPECT_TRUE(desktop.PostMessage(focus, WM_KEYUP, vk, 0));
    }
    void Inject(uint32_t vk, bool down) { desktop.KeybdEvent(vk, 0, down ? 0 : KEYEVENTF_KEYUP); }
    // The presses that reached the window with the keysym, and whether Ctrl was held.
    size_t PressesOf(unsigned long keysym, bool ctrl) const {
        size_t count = 0;
        for (const auto& press : window.Presses()) {
            count += press.keysym == keysym && ((press.state & ControlMask) != 0) == ctrl;
        }
        return count;
    }

    testing::VirtualDisplay display;
    testing::X11TextWindow window {display.Name()};
    Desktop desktop;
    std::atomic<LayoutId> layout {LAYOUT_US_ENGLISH};
    std::unique_ptr<X11Desktop> x11;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Seen> seen;
};

TEST_F(X11DesktopTest, KeysOfTheKeyboardReachTheHooksByTheirPlace) {
    EXPECT_EQ(x11->FocusedWindow(), window.Id());
    EXPECT_EQ(x11->ForegroundLayout(), LAYOUT_US_ENGLISH);
    ASSERT_EQ(display.Key("ctrl+f"), 0);
    ASSERT_EQ(display.Key("semicolon"), 0);
    std::vector<Seen> events = WaitForEvents(6);
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events[0].vk, VK_CONTROL);
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[1].vk, 'F');
    EXPECT_TRUE(events[1].down);
    EXPECT_TRUE(events[1].ctrlHeld) << "the key state follows the keyboard";
    EXPECT_EQ(events[events.size() - 2].vk, VK_OEM_1);
    EXPECT_TRUE(events[events.size() - 2].down);
    EXPECT_EQ(events.back().vk, VK_OEM_1);
    EXPECT_FALSE(events.back().down);
    for (const Seen& s : events) EXPECT_FALSE(s.injected);
    EXPECT_FALSE(desktop.Keys().IsHeld(VK_CONTROL));
    EXPECT_TRUE(window.WaitForText(";"));
    EXPECT_EQ(PressesOf('f', true), 1u); // a hook passing a key takes nothing from the window
}

TEST_F(X11DesktopTest, TakenKeysAreKeptFromTheWindowUnlessCtrlIsHeld) {
    ASSERT_TRUE(x11->TakeKeys([](uint32_t vk) { return vk == 'F'; }));
    for (const char* keys : {"f", "shift+f", "ctrl+f", "Caps_Lock", "f", "Caps_Lock", "g"}) {
        ASSERT_EQ(display.Key(keys), 0) << keys;
    }
    EXPECT_TRUE(window.WaitForText("g"));
    EXPECT_EQ(PressesOf('f', false) + PressesOf('F', false), 0u);
    EXPECT_EQ(PressesOf('f', true), 1u);
    EXPECT_EQ(WaitForKeyDowns('F', 4), 4u) << "the hooks see the taken keys all the same";

    x11->GiveBackKeys();
    ASSERT_EQ(display.Key("f"), 0);
    EXPECT_TRUE(window.WaitForText("gf"));
}

TEST_F(X11DesktopTest, PostedKeysCharactersAndAltCodesAreTypedWithoutComingBackAsKeys) {
    // The user still holds a taken key of the chord while its character is typed.
    ASSERT_TRUE(x11->TakeKeys([](uint32_t vk) { return vk == 'F' || vk == 'B'; }));
    ASSERT_EQ(display.Xdotool({"keydown", "f"}), 0);
    ASSERT_EQ(WaitForKeyDowns('F', 1), 1u);
    Post('B');
    Inject(VK_SHIFT, true);
    Post('B');
    Inject(VK_SHIFT, false);
    layout = LAYOUT_PERSIAN;
    Post('B');
    EXPECT_TRUE(desktop.PostMessage(x11->FocusedWindow(), WM_CHAR, 0xD7, 0x80000000u));
    desktop.KeybdEvent(VK_MENU, 0, KEYEVENTF_EXTENDEDKEY);
    for (uint32_t vk : {VK_NUMPAD0, VK_NUMPAD2, VK_NUMPAD5, VK_NUMPAD0}) {
        Inject(vk, true);
        Inject(vk, false);
    }
    desktop.KeybdEvent(VK_MENU, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
    ASSERT_EQ(display.Xdotool({"keyup", "f"}), 0);
    EXPECT_TRUE(window.WaitForText("bB\u0630\u00D7\u0652"));
    // The user's F comes up after everything typed: once it is seen, the
    // typed keys' own events have come back too.
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, 5s, [&] { return !seen.empty() && seen.back().vk == 'F' && !seen.back().down; });
    }
    std::vector<Seen> keyboard = KeyboardEvents();
    ASSERT_EQ(keyboard.size(), 2u) << "only the user's F, down and up";
    EXPECT_EQ(keyboard[0].vk, 'F');
    EXPECT_EQ(keyboard[1].vk, 'F');
    EXPECT_FALSE(desktop.Keys().IsHeld(VK_SHIFT));
    EXPECT_FALSE(desktop.Keys().IsHeld(VK_MENU));
    for (const auto& press : window.Presses()) EXPECT_EQ(press.state & Mod1Mask, 0u) << "no Alt reached the window";
}

} // namespace
} // namespace kel::hook::x11
