#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/hook/desktop.h"
#include "platform/hook/keyboard_layouts.h"
#include "platform/hook/scan_codes.h"
#include "testing/sim_window.h"

namespace kel::hook {
namespace {

using kel::testing::SimWindow;

class DesktopTest : public ::testing::Test {
protected:
    void Type(uint32_t vk) {
        desktop.KeyFromDevice(vk, true);
        desktop.KeyFromDevice(vk, false);
    }
    void Inject(uint32_t vk, bool down) { desktop.KeybdEvent(vk, MapVirtualKey(vk), down ? 0 : KEYEVENTF_KEYUP); }
    void PostKey(WindowId id, uint32_t vk) {
        uint32_t lParam = (MapVirtualKey(vk) << 16) | 1;
        desktop.PostMessage(id, WM_KEYDOWN, vk, lParam);
        desktop.PostMessage(id, WM_KEYUP, vk, lParam | 0xC0000000u);
    }

    Desktop desktop;
    SimWindow english {desktop.Keys(), LAYOUT_US_ENGLISH};
    SimWindow persian {desktop.Keys(), LAYOUT_PERSIAN};
    WindowId englishId = desktop.AddWindow(english);
    WindowId persianId = desktop.AddWindow(persian);
};

TEST_F(DesktopTest, KeysReachTheFocusedWindowUnlessAHookSwallowsThem) {
    desktop.SetFocus(englishId);
    EXPECT_EQ(desktop.FocusedWindow(), englishId);
    EXPECT_EQ(desktop.ForegroundLayout(), LAYOUT_US_ENGLISH);
    HookHandle hook = desktop.Hooks().Install(
        [](int, const KeyEvent& e) { return e.vk == 'X' ? HookVerdict::Swallow : HookVerdict::Pass; });
    Type('H');
    Type('X');
    desktop.KeyFromDevice(VK_SHIFT, true);
    Type('I');
    desktop.KeyFromDevice(VK_SHIFT, false);
    Type(VK_OEM_1);
    EXPECT_EQ(english.Text(), L"hI;");
    EXPECT_FALSE(desktop.Keys().IsHeld('X'));
    EXPECT_TRUE(desktop.Hooks().Remove(hook));
    Type('X');
    EXPECT_EQ(english.Text(), L"hI;x");

    desktop.SetFocus(persianId);
    EXPECT_EQ(desktop.ForegroundLayout(), LAYOUT_PERSIAN);
    Type('H');
    EXPECT_EQ(persian.Text(), L"\u0627");
    desktop.RemoveWindow(persianId);
    EXPECT_EQ(desktop.FocusedWindow(), 0u);
    EXPECT_EQ(desktop.ForegroundLayout(), 0u);
    EXPECT_FALSE(desktop.PostMessage(persianId, WM_CHAR, 'a', 0));
    EXPECT_FALSE(desktop.PostMessage(0, WM_CHAR, 'a', 0));
}

TEST_F(DesktopTest, HooksSeeSystemKeysUnderAltAndTheInjectedFlag) {
    std::vector<KeyEvent> seen;
    desktop.Hooks().Install([&](int code, const KeyEvent& e) {
        EXPECT_EQ(code, HC_ACTION);
        seen.push_back(e);
        return HookVerdict::Pass;
    });
    desktop.KeyFromDevice(VK_MENU, true);
    desktop.KeyFromDevice('F', true);
    desktop.KeyFromDevice(VK_CONTROL, true);
    desktop.KeyFromDevice(VK_F12, true);
    Inject(VK_SHIFT, true);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(seen[1].message, WM_SYSKEYDOWN);
    EXPECT_EQ(seen[2].message, WM_SYSKEYDOWN); // Ctrl itself, pressed under Alt
    EXPECT_EQ(seen[3].message, WM_KEYDOWN);    // Ctrl+Alt+key is not a system key
    EXPECT_EQ(seen[3].scanCode, 0x58u);
    EXPECT_FALSE(seen[3].injected);
    EXPECT_TRUE(seen[4].injected);
    EXPECT_TRUE(desktop.Keys().IsHeld(VK_SHIFT));
}

TEST_F(DesktopTest, PostedKeysAreReadUnderTheInjectedShiftAndAltCodesAreComposed) {
    desktop.SetFocus(persianId);
    PostKey(persianId, 'T');
    Inject(VK_SHIFT, true);
    PostKey(persianId, 'T');
    Inject(VK_SHIFT, false);
    desktop.PostMessage(persianId, WM_CHAR, 0xD7, 0x80000000u);
    Inject(VK_MENU, true);
    for (uint32_t vk : {VK_NUMPAD0, VK_NUMPAD2, VK_NUMPAD5, VK_NUMPAD0}) {
        Inject(vk, true);
        Inject(vk, false);
    }
    Inject(VK_MENU, false);
    EXPECT_EQ(persian.Text(), L"\u0641\u060C\u00D7\u0652");

    desktop.SetFocus(englishId);
    desktop.PostMessage(englishId, WM_CHAR, 0xF7, 0x80000000u);
    Inject(VK_MENU, true);
    for (uint32_t vk : {VK_NUMPAD6, VK_NUMPAD5}) {
        Inject(vk, true);
        Inject(vk, false);
    }
    Inject(VK_MENU, false);
    EXPECT_EQ(english.Text(), L"\u00F7A");
}

// A back end that records what reaches it.
class RecordingBackEnd : public DesktopBackEnd {
public:
    WindowId FocusedWindow() override { return 0x200005; }
    LayoutId ForegroundLayout() override { return LAYOUT_PERSIAN; }
    bool PostMessage(WindowId id, uint32_t message, uint32_t wParam, uint32_t) override {
        posted.push_back({id, message, wParam});
        return true;
    }
    void InjectKey(uint32_t vk, bool up) override { injected.push_back({vk, up}); }

    std::vector<std::tuple<WindowId, uint32_t, uint32_t>> posted;
    std::vector<std::pair<uint32_t, bool>> injected;
};

TEST_F(DesktopTest, ABackEndTakesTheFocusTheInjectedKeysAndTheMessagesOfWindowsNotTheDesktops) {
    RecordingBackEnd backEnd;
    desktop.SetFocus(englishId);
    desktop.SetBackEnd(&backEnd);
    EXPECT_EQ(desktop.FocusedWindow(), 0x200005u);
    EXPECT_EQ(desktop.ForegroundLayout(), LAYOUT_PERSIAN);
    desktop.Hooks().Install(
        [](int, const KeyEvent& e) { return e.vk == 'X' ? HookVerdict::Swallow : HookVerdict::Pass; });

    // Keys of the keyboard were delivered by the real desktop: only the key state follows them.
    desktop.KeyFromDevice(VK_SHIFT, true);
    EXPECT_TRUE(desktop.Keys().IsHeld(VK_SHIFT));
    Type('A');
    // Injected keys go to the back end unless a hook swallows them.
    Inject('B', true);
    Inject('X', true);
    Inject('B', false);
    EXPECT_EQ(backEnd.injected, (std::vector<std::pair<uint32_t, bool>> {{'B', false}, {'B', true}}));
    // The Desktop's own windows before the back end's.
    EXPECT_TRUE(desktop.PostMessage(englishId, WM_CHAR, 'c', 0));
    EXPECT_TRUE(desktop.PostMessage(0x200005, WM_KEYDOWN, 'D', 0));
    EXPECT_FALSE(desktop.PostMessage(0, WM_KEYDOWN, 'D', 0));
    EXPECT_EQ(english.Text(), L"c");
    ASSERT_EQ(backEnd.posted.size(), 1u);
    EXPECT_EQ(backEnd.posted[0], std::make_tuple(WindowId {0x200005}, WM_KEYDOWN, uint32_t {'D'}));
    EXPECT_GT(englishId, 0x1FFFFFFFu) << "above every X resource id";

    desktop.SetBackEnd(nullptr);
    EXPECT_EQ(desktop.FocusedWindow(), englishId);
    Type('E');
    EXPECT_EQ(english.Text(), L"cE");
}

TEST(KeyboardLayouts, CharactersOfBothLayouts) {
    struct Case {
        LayoutId layout;
        uint32_t vk;
        bool shift;
        wchar_t expected;
    };
    const Case cases[] = {
        {LAYOUT_US_ENGLISH, 'A', false, L'a'},   {LAYOUT_US_ENGLISH, 'A', true, L'A'},
        {LAYOUT_US_ENGLISH, '9', true, L'('},    {LAYOUT_US_ENGLISH, VK_OEM_7, true, L'"'},
        {LAYOUT_PERSIAN, 'H', false, L'\u0627'}, {LAYOUT_PERSIAN, VK_OEM_102, false, L'\u067E'},
        {LAYOUT_PERSIAN, '9', true, L')'},       {LAYOUT_PERSIAN, VK_OEM_2, true, L'\u061F'},
        {LAYOUT_PERSIAN, 'B', true, 0},          {0x04190419, 'A', false, L'a'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutCharacter(c.layout, c.vk, c.shift), c.expected) << std::hex << c.layout << " " << c.vk;
    }
    EXPECT_EQ(AnsiCharacter(LAYOUT_PERSIAN, 0xFA), L'\u0652');
    EXPECT_EQ(AnsiCharacter(LAYOUT_US_ENGLISH, 0xFA), L'\u00FA');
    EXPECT_EQ(AnsiCharacter(LAYOUT_US_ENGLISH, 0x85), L'\uFFFD');
}

} // namespace
} // namespace kel::hook
