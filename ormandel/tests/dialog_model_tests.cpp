// The dialog model on its own: data exchange with the controls' limits,
// controls telling their parent, the dialog manager's Escape and Enter,
// window procedures that hooks chain onto, posted messages and timers.
#include <gtest/gtest.h>

#include "ormandel/dialog/data_exchange.h"
#include "ormandel/dialog/dialog.h"
#include "ormandel/tests/fakes.h"

namespace ormandel::fakes {
namespace {

using K = ControlKind;

const DialogTemplate kTemplate = {
    .id = 9001,
    .caption = L"Test",
    .width = 200,
    .height = 100,
    .controls = {{-1, K::Label, L"&Name:", {4, 4, 40, 10}},
                 {10, K::DropList, L"", {50, 4, 100, 50}, kNoFlags, {L"one", L"two", L"three"}},
                 {11, K::CheckBox, L"&Tick", {4, 20, 80, 10}},
                 {12, K::Trackbar, L"", {4, 34, 120, 15}},
                 {13, K::Tree, L"", {4, 50, 100, 40}},
                 {14, K::PushButton, L"&Go", {150, 80, 40, 14}, kDefault},
                 {15, K::RichEdit, L"", {130, 20, 60, 40}, kMultiLine | kWantReturn}},
};

class TestDialog : public Dialog {
public:
    explicit TestDialog(Journal& journal) : Dialog(kTemplate, nullptr), journal_(journal) {}
    int index = 0;
    int slider = 0;
    int check = 0;
    std::wstring text;

protected:
    void DoDataExchange(DataExchange& dx) override {
        DDX_CBIndex(dx, 10, index);
        DDX_Check(dx, 11, check);
        DDX_Slider(dx, 12, slider);
        DDX_Text(dx, 15, text);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        Control* c = GetDlgItem(LOWORD(wParam));
        std::wstring state = c && c->Kind() == K::CheckBox ? L" check " + std::to_wstring(c->GetCheck()) : L"";
        journal_.Add(L"command " + std::to_wstring(LOWORD(wParam)) + L" code " + std::to_wstring(HIWORD(wParam)) +
                     state);
        return Dialog::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        Control* tree = GetDlgItem(13);
        HTREEITEM selected = tree->GetSelectedItem();
        journal_.Add(L"notify " + std::to_wstring(wParam) + L" code " +
                     std::to_wstring(static_cast<int>(header->code)) + L" selected check " +
                     std::to_wstring(tree->GetCheck(selected)));
        return Dialog::OnNotify(wParam, lParam, result);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HSCROLL)
            journal_.Add(L"scroll " + std::to_wstring(LOWORD(wParam)) + L" at " +
                         std::to_wstring(reinterpret_cast<Control*>(lParam)->GetPos()));
        if (message == WM_TIMER) journal_.Add(L"timer " + std::to_wstring(wParam));
        if (message == WM_USER) journal_.Add(L"user " + std::to_wstring(wParam));
        if (message == WM_HELP) journal_.Add(L"help");
        return Dialog::WindowProc(message, wParam, lParam);
    }

private:
    Journal& journal_;
};

class DialogModelTest : public ::testing::Test {
protected:
    HeadlessGui gui;
    TestDialog dialog {gui.journal};
    void SetUp() override {
        ASSERT_TRUE(dialog.Create());
        gui.journal.Clear();
    }
    Control& Item(int id) { return *dialog.GetDlgItem(id); }
    bool Key(Window& target, WPARAM key) {
        Message message {&target, WM_KEYDOWN, key, 0};
        return GuiThread::Current().DispatchInput(message);
    }
};

TEST_F(DialogModelTest, DataExchangeKeepsTheControlsLimits) {
    EXPECT_EQ(Item(12).GetRangeMin(), 0);
    EXPECT_EQ(Item(12).GetRangeMax(), 100); // a trackbar's range before anyone sets it
    const struct {
        int index, slider, indexBack, sliderBack;
    } cases[] = {{2, 100, 2, 100}, {5, 150, -1, 100}, {-1, -4, -1, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        dialog.index = c.index;
        dialog.slider = c.slider;
        dialog.check = 1;
        dialog.text = L"two\nlines";
        dialog.UpdateData(FALSE);
        dialog.index = dialog.slider = dialog.check = 7;
        dialog.text.clear();
        dialog.UpdateData(TRUE);
        EXPECT_EQ(dialog.index, c.indexBack);
        EXPECT_EQ(dialog.slider, c.sliderBack);
        EXPECT_EQ(dialog.check, 1);
        EXPECT_EQ(dialog.text, L"two\nlines");
    }
}

TEST_F(DialogModelTest, ControlsTellTheirParentAfterTheirOwnChange) {
    Item(11).Click();
    EXPECT_EQ(Item(11).GetCheck(), BST_CHECKED);
    Item(10).SelectFromUser(1);
    Item(14).EnableWindow(false);
    Item(14).Click();
    EXPECT_EQ(gui.journal.lines, (std::vector<std::wstring> {L"command 11 code 0 check 1", L"command 10 code 1"}));
    EXPECT_EQ(Item(10).GetCurSel(), 1);

    gui.journal.Clear();
    Item(12).SetPos(50);
    for (WPARAM key : {VK_NEXT, VK_PRIOR, VK_PRIOR, VK_RIGHT, VK_END, VK_HOME}) EXPECT_TRUE(Key(Item(12), key));
    EXPECT_FALSE(Key(Item(12), VK_TAB));
    EXPECT_EQ(gui.journal.lines, (std::vector<std::wstring> {L"scroll 3 at 70", L"scroll 2 at 50", L"scroll 2 at 30",
                                                             L"scroll 1 at 31", L"scroll 7 at 100", L"scroll 6 at 0"}));
}

TEST_F(DialogModelTest, ATreeFlipsItsBoxOnceAfterItsParentSawTheClick) {
    Control& tree = Item(13);
    HTREEITEM first = tree.InsertItem(L"first", 0, 0);
    tree.InsertItem(L"second", 0, 0);
    tree.SelectItem(first);
    gui.journal.Clear();

    // Without the check-box style a click ticks nothing.
    tree.ClickItem(first, true);
    EXPECT_FALSE(tree.GetCheck(first));
    tree.ModifyStyle(0, TVS_CHECKBOXES);
    tree.ClickItem(first, true);
    EXPECT_TRUE(tree.GetCheck(first));
    tree.ClickItem(first, false);
    EXPECT_TRUE(tree.GetCheck(first));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTestLastClick(&flags), first);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    EXPECT_TRUE(Key(tree, VK_SPACE));
    EXPECT_FALSE(tree.GetCheck(first));
    EXPECT_FALSE(Key(tree, VK_DOWN)); // moving is the view's
    // NM_CLICK is -2, TVN_KEYDOWN -412; each saw the box as it was before.
    EXPECT_EQ(gui.journal.lines, (std::vector<std::wstring> {
                                     L"notify 13 code -2 selected check 0", L"notify 13 code -2 selected check 0",
                                     L"notify 13 code -2 selected check 1", L"notify 13 code -412 selected check 1",
                                     L"notify 13 code -412 selected check 0"}));
}

TEST_F(DialogModelTest, EnterEscapeAndF1AsWindowsTreatsThem) {
    Item(15).SetFocus();
    EXPECT_FALSE(Key(Item(15), VK_RETURN)); // a new line in the text
    Item(13).SetFocus();
    EXPECT_TRUE(Key(Item(13), VK_RETURN));
    Item(14).EnableWindow(false);
    EXPECT_TRUE(Key(Item(13), VK_RETURN)); // the default button is off: nothing
    EXPECT_TRUE(Key(Item(13), VK_F1));     // help goes up to the dialog
    EXPECT_EQ(gui.journal.lines,
              (std::vector<std::wstring> {L"command 14 code 0", L"notify 13 code -412 selected check 0", L"help"}));
    EXPECT_FALSE(dialog.Ended());
    EXPECT_TRUE(Key(Item(13), VK_ESCAPE));
    EXPECT_TRUE(dialog.Ended());
    EXPECT_EQ(dialog.Result(), IDCANCEL);
}

Journal* g_hookJournal = nullptr;
WindowProcedure g_previous = nullptr;

LRESULT Hook(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Message& current = GuiThread::Current().CurrentMessage();
    if (message == WM_USER) {
        g_hookJournal->Add(L"hook " + std::to_wstring(wParam) + (current.wParam == wParam ? L" current" : L""));
        if (wParam == 2) return 0; // stopped here
    }
    return CallWindowProc(g_previous, window, message, wParam, lParam);
}

TEST_F(DialogModelTest, AHookSeesMessagesFirstAndChainsToTheWindow) {
    g_hookJournal = &gui.journal;
    g_previous = dialog.SetWindowProc(&Hook);
    dialog.SendMessage(WM_USER, 1);
    dialog.SendMessage(WM_USER, 2);
    EXPECT_EQ(dialog.SetWindowProc(g_previous), &Hook);
    dialog.SendMessage(WM_USER, 3);
    EXPECT_EQ(gui.journal.lines,
              (std::vector<std::wstring> {L"hook 1 current", L"user 1", L"hook 2 current", L"user 3"}));
}

TEST_F(DialogModelTest, PostedMessagesRunInOrderAndDieWithTheirWindow) {
    int wakes = 0;
    GuiThread::Current().SetWakeHandler([&wakes] { ++wakes; });
    dialog.PostMessage(WM_USER, 1);
    dialog.PostMessage(WM_USER, 2);
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(gui.journal.lines.empty());
    GuiThread::Current().DispatchPending();
    dialog.PostMessage(WM_USER, 3);
    EXPECT_EQ(wakes, 2);
    dialog.DestroyWindow();
    GuiThread::Current().DispatchPending();
    EXPECT_EQ(gui.journal.lines, (std::vector<std::wstring> {L"user 1", L"user 2"}));
}

TEST_F(DialogModelTest, TimersPostTheirTicksUntilKilled) {
    dialog.SetTimer(1825, 2000);
    gui.timers.Advance(1999);
    GuiThread::Current().DispatchPending();
    EXPECT_TRUE(gui.journal.lines.empty());
    gui.timers.Advance(1);
    GuiThread::Current().DispatchPending();
    EXPECT_EQ(gui.journal.lines, (std::vector<std::wstring> {L"timer 1825"}));
    dialog.SetTimer(1825, 2000); // restarts
    gui.timers.Advance(1000);
    EXPECT_TRUE(dialog.KillTimer(1825));
    EXPECT_FALSE(dialog.KillTimer(1825));
    gui.timers.Advance(5000);
    dialog.SetTimer(7, 10);
    dialog.DestroyWindow();
    EXPECT_FALSE(gui.timers.Running(&dialog, 7));
    GuiThread::Current().DispatchPending();
    EXPECT_EQ(gui.journal.lines.size(), 1u);
}

} // namespace
} // namespace ormandel::fakes
