// The hook: switching braille mode, which keys it keeps and which it passes,
// the shared block when it is absent, and how chords are cut in time.
#include "tavu/tests/braille_session.h"

namespace tavu::testing {
namespace {

using kel::hook::HookVerdict;
using namespace kel::hook;

class KeyboardHookTest : public BrailleSession {
protected:
    void CtrlAltF12(HookVerdict expectedDown) {
        Down(VK_CONTROL);
        Down(VK_MENU);
        EXPECT_EQ(Down(VK_F12), expectedDown);
        EXPECT_EQ(Up(VK_F12), HookVerdict::Pass);
        Up(VK_MENU);
        Up(VK_CONTROL);
        ASSERT_TRUE(time.RunUntilIdle());
    }
};

TEST_F(KeyboardHookTest, CtrlAltF12SwitchesBrailleModeAndTellsTheBrailleProgram) {
    SetField(BrailleSharedState::kNotifyWindowOffset, brailleId);
    Press('A');
    EXPECT_EQ(english.Text(), L"a");
    CtrlAltF12(HookVerdict::Swallow);
    EXPECT_EQ(Field(BrailleSharedState::kModeOffset), 1u);
    Press('A');
    EXPECT_EQ(english.Text(), L"a");
    CtrlAltF12(HookVerdict::Swallow);
    EXPECT_EQ(Field(BrailleSharedState::kModeOffset), 0u);
    EXPECT_EQ(BrailleNotices(), (Notices {{0, 1}, {0, 0}}));
    Press('A');
    EXPECT_EQ(english.Text(), L"aa");
    // F12 alone, or with only one of Ctrl and Alt, is an ordinary key.
    Down(VK_CONTROL);
    EXPECT_EQ(Down(VK_F12), HookVerdict::Pass);
    Up(VK_F12);
    Up(VK_CONTROL);
    EXPECT_EQ(Field(BrailleSharedState::kModeOffset), 0u);
}

TEST_F(KeyboardHookTest, TheBrailleProgramCanSwitchTheModeItselfAndSwitchingOffKeepsTheModes) {
    Start(1);
    Chord("3456");
    SetField(BrailleSharedState::kModeOffset, 0);
    Press('F');
    EXPECT_EQ(english.Text(), L"f");
    SetField(BrailleSharedState::kModeOffset, 7); // any value but 0 is on
    Chord("1");
    EXPECT_EQ(english.Text(), L"f1"); // still in number mode
}

TEST_F(KeyboardHookTest, WhichKeysBrailleModeKeepsAndWhichPassOn) {
    struct KeyCase {
        uint32_t vk;
        uint32_t held; // a key held while vk is pressed, 0 for none
        HookVerdict down;
        HookVerdict up;
    };
    const KeyCase cases[] = {
        {'A', 0, HookVerdict::Swallow, HookVerdict::Swallow},
        {'Z', 0, HookVerdict::Swallow, HookVerdict::Swallow},
        {VK_OEM_1, 0, HookVerdict::Swallow, HookVerdict::Swallow},
        {VK_OEM_102, 0, HookVerdict::Swallow, HookVerdict::Swallow},
        {'1', 0, HookVerdict::Pass, HookVerdict::Pass},
        {VK_F1, 0, HookVerdict::Pass, HookVerdict::Pass},
        {VK_LEFT, 0, HookVerdict::Pass, HookVerdict::Pass},
        {VK_NUMPAD5, 0, HookVerdict::Pass, HookVerdict::Pass},
        {VK_OEM_PLUS, 0, HookVerdict::Pass, HookVerdict::Pass},
        {VK_OEM_MINUS, 0, HookVerdict::Pass, HookVerdict::Pass},
        {'A', VK_CONTROL, HookVerdict::Pass, HookVerdict::Pass},
        {'F', VK_CONTROL, HookVerdict::Pass, HookVerdict::Pass},
        {'F', VK_MENU, HookVerdict::Pass, HookVerdict::Pass},
        {'F', VK_LWIN, HookVerdict::Pass, HookVerdict::Pass},
        {'F', VK_RWIN, HookVerdict::Pass, HookVerdict::Pass},
        {'F', VK_INSERT, HookVerdict::Pass, HookVerdict::Pass},
    };
    Start(1);
    for (const auto& c : cases) {
        if (c.held) {
            Down(c.held);
        }
        EXPECT_EQ(Down(c.vk), c.down) << std::hex << c.vk << " held " << c.held;
        EXPECT_EQ(Up(c.vk), c.up) << std::hex << c.vk << " held " << c.held;
        if (c.held) {
            Up(c.held);
        }
        ASSERT_TRUE(time.RunUntilIdle());
    }
    // Keys held with a modifier were not taken as dots.
    EXPECT_EQ(BrailleNotices(), Notices {});
}

TEST_F(KeyboardHookTest, AfterAltLetterTheKeyUpPassesEvenWhenAltWentUpFirst) {
    Start(1);
    Down(VK_MENU);
    EXPECT_EQ(Down('F'), HookVerdict::Pass);
    Up(VK_MENU);
    EXPECT_EQ(Up('F'), HookVerdict::Pass);
    // The next key-up of a letter is kept again.
    EXPECT_EQ(Down('A'), HookVerdict::Swallow);
    EXPECT_EQ(Up('A'), HookVerdict::Swallow);
}

TEST_F(KeyboardHookTest, OtherKeysCancelAnUnfinishedChord) {
    Start(1);
    PressDots("12");
    Press('1'); // passes through and clears the dots
    EXPECT_EQ(english.Text(), L"1");
    EXPECT_EQ(BrailleNotices(), Notices {});
    Chord("12");
    EXPECT_EQ(english.Text(), L"1b");
}

TEST_F(KeyboardHookTest, AChordEndsAtThePollMoreThan30msAfterTheLastNewDot) {
    Start(1);
    // Polls at +30 (sees F), +60, +90: D at +65 is seen at +90 and joins.
    Down('F');
    Up('F');
    time.Advance(65);
    Down('D');
    Up('D');
    ASSERT_TRUE(time.RunUntilIdle());
    EXPECT_EQ(english.Text(), L"b");
    // D at +95 comes after the chord ended at +90 and starts the next one.
    Down('F');
    Up('F');
    time.Advance(89);
    EXPECT_EQ(english.Text(), L"b");
    time.Advance(6);
    EXPECT_EQ(english.Text(), L"ba");
    Down('D');
    Up('D');
    ASSERT_TRUE(time.RunUntilIdle());
    EXPECT_EQ(english.Text(), L"ba,");
}

TEST_F(KeyboardHookTest, ChordsCompleteAcrossTheWrapOfTheMillisecondClock) {
    library->Uninstall();
    kel::testing::VirtualTime late(0xFFFFFFC0u);
    TavuLibrary wrapped(TavuPlatform {desktop.Hooks(), desktop, late, late, BlockName()});
    ASSERT_EQ(wrapped.Install(kTestAccess), 1);
    Start(1);
    for (const char* dots : {"1", "12", "14"}) {
        PressDots(dots);
        ASSERT_TRUE(late.RunUntilIdle());
    }
    EXPECT_GT(late.NowMs(), 0u);
    EXPECT_LT(late.NowMs(), 0x1000u);
    EXPECT_EQ(english.Text(), L"abc");
}

TEST_F(KeyboardHookTest, DotsPressedWhileTheLastChordIsSentAreKept) {
    Start(2);
    PressDots("2"); // Shift+T: Shift goes down at +90, the key is posted at +110
    time.Advance(95);
    EXPECT_TRUE(desktop.Keys().IsHeld(VK_SHIFT));
    EXPECT_EQ(persian.Text(), L"");
    PressDots("1");
    ASSERT_TRUE(time.RunUntilIdle());
    EXPECT_EQ(persian.Text(), L"\u060C\u0627");
    EXPECT_EQ(BrailleNotices(), (Notices {{37, 2}, {1, 2}}));

    // The Alt code takes 40 ms to type.
    Chord("25");
    PressDots("25");
    time.Advance(100);
    PressDots("12");
    ASSERT_TRUE(time.RunUntilIdle());
    EXPECT_EQ(persian.Text(), L"\u060C\u0627\u0652\u0628");
}

TEST_F(KeyboardHookTest, TheShiftReleaseDoesNotCancelTheNextChord) {
    Start(2);
    PressDots("2"); // Shift is let go 70 ms after the send, at +180
    time.Advance(150);
    EXPECT_EQ(persian.Text(), L"\u060C");
    PressDots("1"); // polled at +180, +210, +240
    ASSERT_TRUE(time.RunUntilIdle());
    EXPECT_EQ(persian.Text(), L"\u060C\u0627");
    EXPECT_FALSE(desktop.Keys().IsHeld(VK_SHIFT));
}

class MissingBlock : public BrailleSession {
protected:
    MissingBlock() : BrailleSession(BrailleSharedState::kSize, false) {}
};

TEST_F(MissingBlock, OnlyCtrlAltF12IsActedUponAndNothingIsWrittenOrSent) {
    Down(VK_CONTROL);
    Down(VK_MENU);
    EXPECT_EQ(Down(VK_F12), HookVerdict::Swallow);
    Up(VK_F12);
    Up(VK_MENU);
    Up(VK_CONTROL);
    Press('F');
    ASSERT_TRUE(time.RunUntilIdle());
    EXPECT_EQ(english.Text(), L"f");
    EXPECT_TRUE(braille.Messages().empty());
}

class ShortBlock : public BrailleSession {
protected:
    ShortBlock() : BrailleSession(BrailleSharedState::kSize - 1, true) {}
};

TEST_F(ShortBlock, ABlockTooShortForTheLanguageFieldCountsAsMissing) {
    ASSERT_TRUE(BlockCreated());
    Down(VK_CONTROL);
    Down(VK_MENU);
    EXPECT_EQ(Down(VK_F12), HookVerdict::Swallow);
    Up(VK_F12);
    Up(VK_MENU);
    Up(VK_CONTROL);
    Press('F');
    EXPECT_EQ(english.Text(), L"f");
    EXPECT_TRUE(braille.Messages().empty());
    uint32_t mode = 0xFF;
    ASSERT_TRUE(kel::hook::SharedBlock(BlockName()).Read(BrailleSharedState::kModeOffset, &mode, 4));
    EXPECT_EQ(mode, 0u);
}

} // namespace
} // namespace tavu::testing
