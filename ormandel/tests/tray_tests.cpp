// The tray icon: the record it gives the desktop, the popup by language,
// a double click, the desktop's restart and balloons.
#include <gtest/gtest.h>

#include "ormandel/dialog/atoms.h"
#include "ormandel/tests/main_dialog_fixture.h"
#include "ormandel/tray/tray_icon.h"

namespace ormandel::fakes {
namespace {

using Lines = std::vector<std::wstring>;

// The first item of the popup a right click shows, by the language id.
TEST_F(MainDialogTest, TheTrayMenuFollowsTheLanguageId) {
    const std::wstring persianOpen = L"\u06AF\u0634\u0648\u062F\u0646 \u0627\u0648\u0631\u0645\u0646\u062F\u0644";
    const struct {
        const char* langId;
        int mainTemplate;
        std::wstring first;
    } cases[] = {{"429", ids::kMainPersian, persianOpen},
                 {"409", ids::kMainEnglish, L"&Open Ormandel"},
                 {"40C", ids::kMainEnglish, L"&Open Ormandel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langId);
        Start(VoicesIni(c.langId), c.mainTemplate);
        gui.tray.popups.clear();
        dialog->SendMessage(ids::kTrayCallback, ids::kTrayIcon, WM_RBUTTONUP);
        ASSERT_EQ(gui.tray.popups.size(), 1u);
        EXPECT_EQ(gui.tray.popups[0].first, c.first);
        EXPECT_EQ(gui.tray.popups[0].second, 0) << "the first item is the default";
        TearDown();
    }
}

TEST_F(MainDialogTest, TheTrayIconIsAddedWithItsTipAndComesBackAfterTheDesktopRestarts) {
    Start(VoicesIni());
    ASSERT_FALSE(gui.tray.calls.empty());
    const FakeTray::Call& add = gui.tray.calls.front();
    EXPECT_EQ(add.message, NIM_ADD);
    EXPECT_EQ(add.data.id, static_cast<UINT>(ids::kTrayIcon));
    EXPECT_EQ(add.data.flags, NIF_ICON | NIF_TIP | NIF_MESSAGE);
    EXPECT_EQ(std::wstring(add.data.tip), L"Ormandel");
    EXPECT_EQ(add.data.callbackMessage, ids::kTrayCallback);
    EXPECT_EQ(add.data.window, dialog.get());

    // Balloons leave the tip alone; a restarted desktop gets the icon again.
    dialog->SendMessage(WM_HOTKEY, dialog->HotkeyId(0), 0);
    gui.tray.calls.clear();
    dialog->SendMessage(TaskbarCreatedMessage(), 0, 0);
    ASSERT_EQ(gui.tray.calls.size(), 1u);
    EXPECT_EQ(gui.tray.calls[0].message, NIM_ADD);
    EXPECT_EQ(std::wstring(gui.tray.calls[0].data.tip), L"Ormandel");

    // The window going takes the icon with it.
    gui.tray.calls.clear();
    dialog.reset();
    ASSERT_EQ(gui.tray.calls.size(), 1u);
    EXPECT_EQ(gui.tray.calls[0].message, NIM_DELETE);
}

TEST_F(MainDialogTest, ADoubleClickShowsTheHiddenWindow) {
    Start(VoicesIni(), ids::kMainEnglish, false);
    ASSERT_FALSE(dialog->IsWindowVisible());
    // Another icon's notification or another mouse message does nothing.
    dialog->SendMessage(ids::kTrayCallback, ids::kTrayIcon + 1, WM_LBUTTONDBLCLK);
    dialog->SendMessage(ids::kTrayCallback, ids::kTrayIcon, 0x0201);
    EXPECT_FALSE(dialog->IsWindowVisible());
    dialog->SendMessage(ids::kTrayCallback, ids::kTrayIcon, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(dialog->IsWindowVisible());
}

TEST_F(MainDialogTest, TheMenusCommandsReachTheWindow) {
    Start(VoicesIni());
    dialog->ShowWindow(SW_HIDE);
    Command(ids::kTrayOpen);
    EXPECT_TRUE(dialog->IsWindowVisible());
    Command(ids::kTrayExit);
    EXPECT_TRUE(dialog->Ended());
}

// The icon's record: flags by what is set, the tip cut with room for its
// terminator, a failed add leaving no icon.
TEST(TrayIconTest, TheRecordGivenToTheDesktop) {
    FakeTray tray;
    {
        CTrayIcon icon(131, &tray);
        EXPECT_EQ(icon.SetIcon(0, nullptr), TRUE) << "nothing to remove";
        EXPECT_TRUE(tray.calls.empty());
        const std::wstring longTip(200, L'x');
        icon.SetIcon(131, longTip.c_str());
        ASSERT_EQ(tray.calls.size(), 1u);
        EXPECT_EQ(tray.calls[0].message, NIM_ADD);
        EXPECT_EQ(tray.calls[0].data.flags, NIF_ICON | NIF_TIP) << "no window, no callback";
        EXPECT_EQ(std::wstring(tray.calls[0].data.tip), std::wstring(127, L'x'));
        icon.SetIcon(131, nullptr);
        EXPECT_EQ(tray.calls[1].message, NIM_MODIFY);
        icon.ShowBalloon(L"hello", nullptr, 1000, NIIF_INFO);
        EXPECT_EQ(tray.calls[2].message, NIM_MODIFY);
        EXPECT_EQ(tray.calls[2].data.flags, NIF_INFO);
        EXPECT_EQ(std::wstring(tray.calls[2].data.infoTitle), L"");
        EXPECT_EQ(tray.calls[2].data.timeout, 1000u);
    }
    EXPECT_EQ(tray.calls.back().message, NIM_DELETE);

    FakeTray failing;
    failing.fail = true;
    CTrayIcon icon(131, &failing);
    EXPECT_EQ(icon.SetIcon(131, L"Ormandel"), FALSE);
    EXPECT_EQ(icon.Data().icon, 0);
    icon.OnTaskBarCreated();
    EXPECT_EQ(failing.calls.size(), 1u) << "a failed add is not tried again";
}

// The menu resource: two popups titled by language, six rows each.
TEST(TrayIconTest, MenuByLanguageId) {
    CTrayIcon icon(131, nullptr);
    for (auto [language, first] :
         {std::pair {1065, L"\u06AF\u0634\u0648\u062F\u0646 \u0627\u0648\u0631\u0645\u0646\u062F\u0644"},
          std::pair {1033, L"&Open Ormandel"}, std::pair {1036, L"&Open Ormandel"}, std::pair {0, L"&Open Ormandel"}}) {
        icon.SetLanguage(language);
        Menu* popup = icon.GetLanguageMenu();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetMenuString(0, 1024), first) << language;
        std::vector<UINT> commands;
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) commands.push_back(popup->GetMenuItemID(i));
        EXPECT_EQ(commands, (std::vector<UINT> {32773, 32774, 0, 32779, 32771, 32772})) << language;
    }
}

} // namespace
} // namespace ormandel::fakes
