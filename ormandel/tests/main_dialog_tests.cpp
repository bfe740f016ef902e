// The main dialog's OK, Cancel, exit and language switch, its page tree and
// page notices, Escape and the close box, and its set-up.
#include <filesystem>

#include "ormandel/dialog/control.h"
#include "ormandel/tests/main_dialog_fixture.h"

namespace ormandel::fakes {
namespace {

using Lines = std::vector<std::wstring>;

const std::wstring kRestartPersian =
    L"\u0628\u0631\u0627\u064A \u0627\u0639\u0645\u0627\u0644 \u062A\u0646\u0638\u064A\u0645\u0627\u062A\u060C "
    L"\u0628\u0631\u0646\u0627\u0645\u0647 \u062C\u0627\u0632 \u0628\u0627\u064A\u062F "
    L"\u062F\u0648\u0628\u0627\u0631\u0647 "
    L"\u0627\u062C\u0631\u0627 \u0634\u0648\u062F.";
const std::wstring kDictionaryPersian =
    L"\u062E\u0637\u0627: \u062A\u063A\u064A\u064A\u0631\u0627\u062A \u062F\u064A\u06A9\u0634\u0646\u0631\u064A "
    L"\u0647\u0627\u064A \u06A9\u0627\u0631\u0628\u0631 \u0630\u062E\u064A\u0631\u0647 "
    L"\u0646\u06AF\u0631\u062F\u064A\u062F!";
const std::wstring kUnknownError = L"box ormandel: Unknown Error in saving files is occurred!";

struct OkCase {
    const char* langId;
    int mainTemplate;
    bool dictionariesSaved;
    Lines expected;
};

TEST_F(MainDialogTest, OkCollectsWarnsSavesAndHides) {
    const OkCase cases[] = {
        {"409",
         ids::kMainEnglish,
         true,
         {L"settings collect", L"advanced collect", L"advanced apply punctuation", L"suggestion clear text",
          L"warning 225", L"advanced save dictionaries",
          L"box ormandel: You must restart JAWS or NVDA to apply changes."}},
        {"429",
         ids::kMainPersian,
         false,
         {L"settings collect", L"advanced collect", L"advanced apply punctuation", L"suggestion clear text",
          L"warning 226", L"advanced save dictionaries", L"box ormandel: " + kDictionaryPersian,
          L"box ormandel: " + kRestartPersian}},
        {"409",
         ids::kMainEnglish,
         false,
         {L"settings collect", L"advanced collect", L"advanced apply punctuation", L"suggestion clear text",
          L"warning 225", L"advanced save dictionaries",
          L"box ormandel: Error: the expertuserdictionarylist can not be saved!",
          L"box ormandel: You must restart JAWS or NVDA to apply changes."}},
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.langId);
        gui.parts.dictionariesSaved = c.dictionariesSaved;
        Start(VoicesIni(c.langId), c.mainTemplate);
        dialog->GetSettingsPage()->Settings().systemMode = 4;
        Notice(kNoticeChanged);
        Notice(kNoticeRestart);
        EXPECT_TRUE(dialog->GetDlgItem(ids::kOk)->IsWindowEnabled());
        Command(ids::kOk);
        EXPECT_EQ(Journal(), c.expected);
        EXPECT_TRUE(FileHas("systemmode=4"));
        EXPECT_FALSE(dialog->IsWindowVisible());
        EXPECT_FALSE(dialog->IsDirty());
        EXPECT_FALSE(dialog->GetDlgItem(ids::kOk)->IsWindowEnabled());

        // The restart flag stays raised: the next OK says it again.
        gui.journal.Clear();
        Command(ids::kOk);
        EXPECT_EQ(Journal().back(), c.expected.back());
        TearDown();
    }
}

TEST_F(MainDialogTest, TickingTheWarningEndsItInTheSameOk) {
    gui.parts.tickWarning = true;
    Start(VoicesIni());
    Command(ids::kOk);
    EXPECT_TRUE(FileHas("jaws-warning=0"));
    gui.journal.Clear();
    Command(ids::kOk);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), L"warning 225"), 0);
}

TEST_F(MainDialogTest, FailedSaveIsShownAndLeavesOkEnabled) {
    Start(VoicesIni());
    Notice(kNoticeChanged);
    Notice(kNoticeRestart);
    std::filesystem::remove_all(dir.Path()); // every write now fails
    Command(ids::kOk);
    EXPECT_EQ(Journal().back(), kUnknownError);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), L"advanced save dictionaries"), 0);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(dialog->IsDirty());
    EXPECT_TRUE(dialog->GetDlgItem(ids::kOk)->IsWindowEnabled());

    // An exit that cannot save keeps the program running.
    gui.boxes.answers = {IDYES};
    dialog->SendMessage(WM_COMMAND, ids::kTrayExit, 0);
    EXPECT_EQ(Journal().back(), kUnknownError);
    EXPECT_FALSE(dialog->Ended());
}

TEST_F(MainDialogTest, ExceptionDuringOkIsShownAndTheWindowStays) {
    gui.parts.throwOnApply = true;
    Start(VoicesIni());
    Notice(kNoticeChanged);
    Command(ids::kOk);
    EXPECT_EQ(Journal().back(), kUnknownError);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(dialog->GetDlgItem(ids::kOk)->IsWindowEnabled());
}

TEST_F(MainDialogTest, CancelShowsStoredValuesAndKeepsWhatPagesStored) {
    Start(VoicesIni());
    dialog->Settings().systemMode = 4; // a page stores its choice at once
    Notice(kNoticeChanged);
    Command(ids::kCancel);
    EXPECT_EQ(Journal(), (Lines {L"settings show", L"advanced show", L"suggestion clear text"}));
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_FALSE(dialog->IsDirty());
    EXPECT_EQ(dialog->Settings().systemMode, 4);
    EXPECT_TRUE(FileHas("systemmode=2"));

    // Clean now, so exit does not ask; the mode is written by the next save.
    dialog->SendMessage(WM_COMMAND, ids::kTrayExit, 0);
    EXPECT_TRUE(gui.boxes.shown.empty());
    EXPECT_TRUE(dialog->Ended());
    EXPECT_TRUE(FileHas("systemmode=2"));
}

struct ExitCase {
    bool dirty;
    int answer;
    bool asked, saved, ended;
};

TEST_F(MainDialogTest, ExitAsksOnlyWhenDirtyAndSavesOnYes) {
    const ExitCase cases[] = {
        {false, 0, false, false, true},
        {true, IDYES, true, true, true},
        {true, IDNO, true, false, true},
        {true, IDCANCEL, true, false, false},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.answer);
        Start(VoicesIni());
        dialog->GetSettingsPage()->Settings().systemMode = 4;
        if (c.dirty) Notice(kNoticeChanged);
        if (c.answer) gui.boxes.answers = {c.answer};
        dialog->SendMessage(WM_COMMAND, ids::kTrayExit, 0);
        Lines expected;
        if (c.asked) expected.push_back(L"box Ormandel: Save changes?");
        if (c.saved)
            for (const wchar_t* line : {L"settings collect", L"advanced collect", L"advanced apply punctuation",
                                        L"advanced save dictionaries"})
                expected.push_back(line);
        EXPECT_EQ(Journal(), expected);
        if (c.asked) {
            EXPECT_EQ(gui.boxes.shown[0].type & 0xF, MB_YESNOCANCEL);
        }
        EXPECT_EQ(FileHas("systemmode=4"), c.saved);
        EXPECT_EQ(dialog->Ended(), c.ended);
        if (c.ended) {
            EXPECT_EQ(dialog->Result(), IDCANCEL);
        }
        TearDown();
    }
}

TEST_F(MainDialogTest, LanguageSwitchWritesTheOtherLanguageSavesAndEnds) {
    const struct {
        const char* from;
        int mainTemplate;
        const char* written;
    } cases[] = {{"409", ids::kMainEnglish, "lang_id=429"},
                 {"429", ids::kMainPersian, "lang_id=409"},
                 {"40C", ids::kMainEnglish, "lang_id=409"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Start(VoicesIni(c.from), c.mainTemplate);
        dialog->GetSettingsPage()->Settings().systemMode = 4;
        Command(ids::kSwitchLanguage);
        EXPECT_EQ(Journal(),
                  (Lines {L"box ormandel: Ormandel program now closed! Please run it again!", L"settings collect",
                          L"advanced collect", L"advanced apply punctuation", L"advanced save dictionaries"}));
        EXPECT_TRUE(FileHas(c.written));
        EXPECT_TRUE(FileHas("systemmode=4"));
        EXPECT_FALSE(dialog->GetDlgItem(ids::kSwitchLanguage)->IsWindowEnabled());
        EXPECT_TRUE(dialog->Ended());
        EXPECT_EQ(dialog->Result(), IDCANCEL);
        TearDown();
    }
}

TEST_F(MainDialogTest, PageTreeNamesAndPageTemplatesFollowTheLanguageId) {
    const Lines english = {L"Pages", L"Settings", L"Advanced", L"Send suggestions"};
    const Lines persian = {L"\u0635\u0641\u062D\u0627\u062A", L"\u062A\u0646\u0638\u064A\u0645\u0627\u062A",
                           L"\u067E\u064A\u0634\u0631\u0641\u062A\u0647",
                           L"\u0627\u0631\u0633\u0627\u0644 \u0646\u0638\u0631\u0627\u062A"};
    const struct {
        const char* langId;
        int mainTemplate;
        Lines names;
        std::vector<int> pages;
    } cases[] = {{"409", ids::kMainEnglish, english, {203, 233, 235}},
                 {"429", ids::kMainPersian, persian, {202, 230, 232}},
                 // Neither language: English pages, Persian page names.
                 {"40C", ids::kMainEnglish, persian, {203, 233, 235}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langId);
        gui.host.attached.clear();
        Start(VoicesIni(c.langId), c.mainTemplate);
        EXPECT_EQ(gui.host.attached, (std::vector<int> {c.mainTemplate, c.pages[0], c.pages[1], c.pages[2]}));
        Control* tree = dialog->GetDlgItem(ids::kPageTree);
        HTREEITEM root = tree->GetRootItem();
        Lines names = {tree->GetItemText(root)};
        std::vector<LPARAM> data = {tree->GetItemData(root)};
        for (HTREEITEM item = tree->GetChildItem(root); item != TVI_ROOT; item = tree->GetNextSiblingItem(item)) {
            names.push_back(tree->GetItemText(item));
            data.push_back(tree->GetItemData(item));
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(data, (std::vector<LPARAM> {-1, 0, 1, 2}));
        EXPECT_EQ(tree->GetSelectedItem(), tree->GetChildItem(root));
        EXPECT_TRUE(tree->Tree().Find(root)->expanded);
        TearDown();
    }
}

TEST_F(MainDialogTest, ChoosingATreeItemShowsItsPageAlone) {
    Start(VoicesIni());
    Control* tree = dialog->GetDlgItem(ids::kPageTree);
    HTREEITEM root = tree->GetRootItem();
    HTREEITEM settings = tree->GetChildItem(root);
    HTREEITEM advanced = tree->GetNextSiblingItem(settings);
    HTREEITEM suggestions = tree->GetNextSiblingItem(advanced);
    Page* pages[] = {dialog->GetSettingsPage(), dialog->GetAdvancedPage(), dialog->GetSuggestionPage()};
    const struct {
        HTREEITEM item;
        int shown;
    } steps[] = {{advanced, 1}, {suggestions, 2}, {root, 0}, {advanced, 1}, {settings, 0}};
    for (const auto& step : steps) {
        tree->SelectItemFromUser(step.item, TVC_BYMOUSE);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[i]->IsWindowVisible(), i == step.shown) << i;
        EXPECT_EQ(pages[step.shown]->X(), 0);
        EXPECT_TRUE(pages[step.shown]->GetExStyle() & WS_EX_CONTROLPARENT);
        EXPECT_TRUE(pages[step.shown]->GetStyle() & WS_TABSTOP);
    }
    EXPECT_TRUE(gui.journal.lines.empty()); // choosing a page changes nothing
    EXPECT_FALSE(dialog->IsDirty());
}

TEST_F(MainDialogTest, EscapeClosesNothingAndTheCloseBoxOnlyHides) {
    Start(VoicesIni());
    Control* tree = dialog->GetDlgItem(ids::kPageTree);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        Message key {tree, message, VK_ESCAPE, 0};
        EXPECT_TRUE(GuiThread::Current().DispatchInput(key));
    }
    // Any message carrying the Escape code is used up before dispatch.
    dialog->PostMessage(WM_COMMAND, VK_ESCAPE, 0);
    GuiThread::Current().DispatchPending();
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_FALSE(dialog->Ended());

    dialog->SendMessage(WM_CLOSE);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_FALSE(dialog->Ended());
    dialog->SendMessage(WM_COMMAND, ids::kTrayOpen, 0);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(gui.boxes.shown.empty());
}

TEST_F(MainDialogTest, EnterPressesOkOnlyWhileItIsEnabled) {
    Start(VoicesIni());
    Control* tree = dialog->GetDlgItem(ids::kPageTree);
    tree->SetFocus();
    Message enter {tree, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(GuiThread::Current().DispatchInput(enter));
    EXPECT_TRUE(Journal().empty());
    Notice(kNoticeChanged);
    EXPECT_TRUE(GuiThread::Current().DispatchInput(enter));
    EXPECT_EQ(Journal().front(), L"settings collect");
    EXPECT_FALSE(dialog->IsWindowVisible());
}

TEST_F(MainDialogTest, PageNoticesSetTheirFlags) {
    Start(VoicesIni());
    Notice(7);
    EXPECT_FALSE(dialog->IsDirty() || dialog->RestartNeeded() || dialog->RegisterVoiceNeeded());
    Notice(kNoticeRegisterVoice);
    EXPECT_TRUE(dialog->RegisterVoiceNeeded());
    EXPECT_FALSE(dialog->IsDirty());
    Notice(kNoticeRestart);
    EXPECT_TRUE(dialog->RestartNeeded());
    Notice(kNoticeChanged);
    EXPECT_TRUE(dialog->IsDirty());
    Command(ids::kOk);
    EXPECT_EQ(Journal()[0], L"settings collect");
    EXPECT_EQ(Journal()[1], L"settings register voice");
    // Neither flag is lowered while the program runs.
    EXPECT_TRUE(dialog->RestartNeeded() && dialog->RegisterVoiceNeeded());
}

TEST_F(MainDialogTest, AFileWithoutVoicesGetsTheInstalledOnes) {
    // No file: the installation's default file.
    Start("");
    ASSERT_FALSE(dialog->Ended());
    ASSERT_EQ(dialog->Settings().voices.size(), 3u);
    EXPECT_EQ(std::wstring(dialog->Settings().voices[2].enName), L"ESpeak");
    EXPECT_TRUE(FileHas("token-id=Kelmoro3-Dalo"));
    EXPECT_TRUE(gui.boxes.shown.empty());
    TearDown();

    // A file with settings but no voice section keeps its settings.
    std::filesystem::remove(dir.Path() / "voices.ini");
    Start("[general]\r\ndigits=2\r\n");
    ASSERT_FALSE(dialog->Ended());
    EXPECT_EQ(dialog->Settings().voices.size(), 3u);
    EXPECT_EQ(dialog->Settings().digits, 2);
}

TEST_F(MainDialogTest, NoVoicesAtAllEndsWithAMessage) {
    dir.Write("file", "");
    ScopedEnv blocked("KELMORO_USER_DIR", (dir.Path() / "file").string() + "/");
    dialog = std::make_unique<COrmandelDlg>(ids::kMainEnglish, Services());
    GuiThread::Current().SetMainWindow(dialog.get());
    EXPECT_EQ(dialog->DoModal(), IDABORT);
    ASSERT_EQ(gui.boxes.shown.size(), 1u);
    EXPECT_EQ(gui.boxes.shown[0].text, L"No voice is listed in voices.ini! Please install Kelmoro again.");
    EXPECT_EQ(dialog->GetSettingsPage(), nullptr);
}

TEST_F(MainDialogTest, APageThatCannotBeCreatedEndsWithAMessage) {
    gui.parts.failPageCreation = true;
    Start(VoicesIni());
    EXPECT_TRUE(dialog->Ended());
    EXPECT_EQ(dialog->Result(), IDABORT);
}

TEST_F(MainDialogTest, AutostartHidesTheWindowOnceTheLoopRuns) {
    Start(VoicesIni(), ids::kMainEnglish, false);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_FALSE(dialog->Ended());
}

TEST_F(MainDialogTest, UpdatesStartWithTheWindowAndStopWithIt) {
    gui.journal.Clear();
    dir.Write("voices.ini", VoicesIni());
    dialog = std::make_unique<COrmandelDlg>(ids::kMainEnglish, Services());
    ASSERT_TRUE(dialog->Create());
    Command(ids::kTrayUpdate);
    dialog->DestroyWindow();
    Lines updater;
    for (const std::wstring& line : Journal())
        if (line.starts_with(L"updater")) updater.push_back(line);
    EXPECT_EQ(updater, (Lines {L"updater url https://updates.example.invalid/updates/kelmorosparklecast.xml",
                               L"updater automatic on", L"updater interval 3600", L"updater init", L"updater check",
                               L"updater cleanup"}));
}

TEST_F(MainDialogTest, AboutOpensInTheWindowsLanguage) {
    Start(VoicesIni("429"), ids::kMainPersian);
    dialog->SendMessage(WM_COMMAND, ids::kTrayAbout, 0);
    dialog->SendMessage(WM_SYSCOMMAND, ids::kSysAbout | 0x3, 0);
    EXPECT_EQ(Journal(), (Lines {L"about 204 1065", L"about 204 1065"}));
    TearDown();
    Start(VoicesIni("40C"));
    dialog->SendMessage(WM_COMMAND, ids::kTrayAbout, 0);
    EXPECT_EQ(Journal(), (Lines {L"about 205 1036"}));
}

} // namespace
} // namespace ormandel::fakes
