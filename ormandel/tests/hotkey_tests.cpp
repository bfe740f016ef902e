// The five hotkeys over the program's own pages: what each switches and
// saves, the balloon it shows and the timer that clears it, and the date
// announced at every start.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

#include "ormandel/dialog/string_table.h"
#include "ormandel/resources/advanced_page_ids.h"
#include "ormandel/tests/main_dialog_fixture.h"

namespace ormandel::fakes {
namespace {

using Texts = std::vector<std::wstring>;

const std::wstring kNormal = L"\u0645\u0639\u0645\u0648\u0644\u064A";        // string 127
const std::wstring kWritten = L"\u0646\u0648\u0634\u062A\u0627\u0631\u064A"; // string 218
const std::wstring kOn = L"\u0641\u0639\u0627\u0644 \u0634\u062F";
const std::wstring kOff = L"\u063A\u064A\u0631\u0641\u0639\u0627\u0644 \u0634\u062F";
const std::wstring kColloquial = L"\u0639\u0627\u0645\u064A\u0627\u0646\u0647";

class HotkeyTest : public MainDialogTest {
protected:
    std::function<std::tm()> clock = [] {
        std::tm t {};
        t.tm_year = 124; // 2024-03-20, a Wednesday
        t.tm_mon = 2;
        t.tm_mday = 20;
        t.tm_wday = 3;
        return t;
    };

    void SetUp() override { parts = &gui.programParts; }
    void StartWith(const std::string& ini, bool show = true) {
        dir.Write("voices.ini", ini);
        MainDialogServices services = Services();
        services.localTime = [this] { return clock(); };
        dialog = std::make_unique<COrmandelDlg>(ids::kMainEnglish, services);
        dialog->SetShowAtStart(show);
        GuiThread::Current().SetMainWindow(dialog.get());
        ASSERT_TRUE(dialog->Create());
        if (!dialog->Ended()) dialog->ShowWindow(SW_SHOWNORMAL);
        GuiThread::Current().DispatchPending();
        gui.boxes.shown.clear();
    }
    void Press(UINT key) {
        const int id = gui.hotkeys.IdOf(key);
        ASSERT_NE(id, 0) << "key " << key << " is not registered";
        // The desktop's hotkeys come through the message loop.
        dialog->PostMessage(WM_HOTKEY, id, 0);
        GuiThread::Current().DispatchPending();
    }
    std::wstring LastBalloon() { return gui.tray.Balloons().empty() ? L"" : gui.tray.Balloons().back(); }
    bool OkEnabled() { return dialog->GetDlgItem(ids::kOk)->IsWindowEnabled(); }
    static std::string IniWith(const std::string& key, int value) {
        std::string ini = VoicesIni();
        const size_t at = ini.find(key + "=");
        ini.replace(at, ini.find("\r\n", at) - at, key + "=" + std::to_string(value));
        return ini;
    }
};

TEST_F(HotkeyTest, FiveKeysAreRegisteredUnderTheirAtomsAndGoWithTheWindow) {
    StartWith(VoicesIni());
    const UINT keys[] = {VK_F12, VK_F11, VK_F10, VK_F9, VK_F8};
    const wchar_t* names[] = {L"KelmoroOrmandelHotkey1", L"KelmoroOrmandelHotkey2", L"KelmoroOrmandelHotkey3",
                              L"KelmoroOrmandelHotkey4", L"KelmoroOrmandelHotkey5"};
    for (int i = 0; i < kHotkeyCount; ++i) {
        EXPECT_EQ(gui.hotkeys.IdOf(keys[i]), dialog->HotkeyId(i));
        // The atom of the name is the id: asking for it again gives it again.
        EXPECT_EQ(GlobalAddAtomW(names[i]), dialog->HotkeyId(i));
        GlobalDeleteAtom(dialog->HotkeyId(i));
    }
    dialog->DestroyWindow();
    EXPECT_TRUE(gui.hotkeys.registered.empty());
}

TEST_F(HotkeyTest, TheReadingModeKeySavesTheModeAndSaysIt) {
    const struct {
        int stored;
        int first, second;
    } cases[] = {{0, 4, 3}, {1, 4, 3}, {2, 4, 3}, {3, 4, 3}, {4, 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StartWith(IniWith("systemmode", c.stored));
        Notice(kNoticeChanged);
        Press(VK_F11);
        EXPECT_TRUE(FileHas("systemmode=" + std::to_string(c.first)));
        EXPECT_EQ(LastBalloon(), c.first == 4 ? kWritten : kNormal);
        EXPECT_FALSE(OkEnabled());
        Press(VK_F11);
        EXPECT_TRUE(FileHas("systemmode=" + std::to_string(c.second)));
        EXPECT_EQ(LastBalloon(), c.second == 4 ? kWritten : kNormal);
        EXPECT_TRUE(gui.boxes.shown.empty());
        TearDown();
    }
}

// A voices.ini the user made read-only stays as it is: the hotkey says so,
// the window keeps the change with OK enabled, and OK saves it once the file
// may be written again.
TEST_F(HotkeyTest, AReadOnlyFileIsLeftAloneAndTheChangeWaitsForOk) {
    const std::string before = IniWith("systemmode", 2);
    StartWith(before);
    const std::filesystem::path ini = dir.Path() / "voices.ini";
    ASSERT_EQ(chmod(ini.c_str(), 0444), 0);
    Press(VK_F11);
    EXPECT_EQ(File(), before);
    struct stat st {};
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    ASSERT_EQ(gui.boxes.shown.size(), 1u);
    EXPECT_EQ(gui.boxes.shown[0].text, L"voices.ini cannot be written: the file is read-only. Your changes stay in "
                                       L"the window; press OK to save them once the file can be written.");
    EXPECT_EQ(LastBalloon(), kWritten);
    EXPECT_TRUE(OkEnabled());
    EXPECT_TRUE(dialog->IsDirty());

    ASSERT_EQ(chmod(ini.c_str(), 0644), 0);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(ids::kOk, BN_CLICKED), 0);
    EXPECT_TRUE(FileHas("systemmode=4"));
    EXPECT_FALSE(OkEnabled());
}

TEST_F(HotkeyTest, ThePunctuationKeyGoesRoundTheFourModesSavingEachTime) {
    StartWith(VoicesIni());
    const std::wstring names[] = {LoadString(317), LoadString(318), LoadString(319), LoadString(320)};
    for (int press = 1; press <= 4; ++press) {
        dir.Write("voices.ini", IniWith("puncs", 9)); // each press writes the file again
        Press(VK_F8);
        const int mode = press % 4;
        EXPECT_TRUE(FileHas("puncs=" + std::to_string(mode))) << press;
        EXPECT_EQ(LastBalloon(), names[mode]);
        EXPECT_FALSE(OkEnabled()) << press;
    }
    EXPECT_EQ(dialog->Settings().puncs, 0);
}

TEST_F(HotkeyTest, TheWordListKeysSwitchTheirListAndSayTheNewState) {
    StartWith(VoicesIni());
    Press(VK_F10);
    EXPECT_TRUE(FileHas("loadamiyane=1"));
    EXPECT_EQ(LastBalloon(), kColloquial + L" " + kOn);
    Press(VK_F10);
    EXPECT_TRUE(FileHas("loadamiyane=0"));
    EXPECT_EQ(LastBalloon(), kColloquial + L" " + kOff);
    Press(VK_F9);
    EXPECT_TRUE(FileHas("loadarabic=1"));
    EXPECT_EQ(LastBalloon(), L"\u0639\u0631\u0628\u064A " + kOn);
    EXPECT_FALSE(OkEnabled());
}

TEST_F(HotkeyTest, ABalloonIsClearedTwoSecondsLaterAndAnotherPressStartsAgain) {
    StartWith(VoicesIni());
    gui.tray.calls.clear();
    Press(VK_F10);
    ASSERT_EQ(gui.tray.calls.size(), 1u);
    EXPECT_EQ(gui.tray.calls[0].data.timeout, 1000u);
    EXPECT_EQ(gui.tray.calls[0].data.infoFlags, NIIF_INFO);
    EXPECT_TRUE(gui.timers.Running(dialog.get(), ids::kBalloonTimer));
    gui.timers.Advance(1500);
    Press(VK_F9); // restarts the two seconds
    gui.timers.Advance(1999);
    GuiThread::Current().DispatchPending();
    EXPECT_EQ(gui.tray.Balloons().size(), 2u);
    gui.timers.Advance(1);
    GuiThread::Current().DispatchPending();
    ASSERT_EQ(gui.tray.Balloons().size(), 3u);
    EXPECT_EQ(gui.tray.Balloons().back(), L"");
    EXPECT_EQ(gui.tray.calls.back().data.timeout, 0u);
    EXPECT_FALSE(gui.timers.Running(dialog.get(), ids::kBalloonTimer));
}

TEST_F(HotkeyTest, TheDateIsAnnouncedAtEveryStartAlsoHidden) {
    for (bool show : {true, false}) {
        gui.tray.calls.clear();
        StartWith(VoicesIni(), show);
        EXPECT_EQ(dialog->IsWindowVisible(), show);
        EXPECT_EQ(
            gui.tray.Balloons(),
            Texts {
                L"\u0686\u0647\u0627\u0631\u0634\u0646\u0628\u0647, 1 \u0641\u0631\u0648\u0631\u062F\u06CC\u0646 103"});
        TearDown();
    }
    StartWith(VoicesIni());
    clock = []() -> std::tm { throw std::runtime_error("no clock"); };
    Press(VK_F12);
    ASSERT_EQ(gui.boxes.shown.size(), 1u);
    EXPECT_EQ(gui.boxes.shown[0].text, L"Error in OnHotKey function: no clock");
}

// A dictionary inserted and then a hotkey: the hotkey's save writes the list
// too, so nothing is lost when it clears the changed flag.
TEST_F(HotkeyTest, ADictionaryInsertedBeforeAHotkeyIsInTheSavedList) {
    StartWith(VoicesIni());
    dir.Write("mine.dict", "");
    Dialog& advanced = *dialog->GetAdvancedPage();
    advanced.GetDlgItem(ids::kDictionaryName)->SetTextFromUser(L"Mine");
    gui.pickers.files.push_back(dir.File("mine.dict"));
    advanced.GetDlgItem(ids::kInsertDictionary)->Click();
    ASSERT_TRUE(OkEnabled());
    Press(VK_F10);
    EXPECT_FALSE(OkEnabled());
    const std::string list = dir.Read("ExpertDictionaryList.xml");
    EXPECT_NE(list.find("\" >Mine</Dictionary>"), std::string::npos) << list;
    EXPECT_NE(list.find("mine.dict"), std::string::npos) << list;
}

} // namespace
} // namespace ormandel::fakes
