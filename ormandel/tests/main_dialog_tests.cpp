// The main dialog's OK, Cancel, exit and language switch, its page tree and
// page notices, Escape and the close box, and its set-up.
#include <filesystem>

#include "ormandel/dialog/control.h"
#include "ormandel/tests/main_dialog_fixture.h"
#include "platform/text/format.h"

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
const std::wstring kFolderGone = L"box ormandel: voices.ini cannot be written: its folder cannot be written. Your "
                                 L"changes stay in the window; press OK to save them once the file can be written.";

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
    EXPECT_EQ(Journal().back(), kFolderGone);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), L"advanced save dictionaries"), 0);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(dialog->IsDirty());
    EXPECT_TRUE(dialog->GetDlgItem(ids::kOk)->IsWindowEnabled());

    // An exit that cannot save keeps the program running.
    gui.boxes.answers = {IDYES};
    dialog->SendMessage(WM_COMMAND, ids::kTrayExit, 0);
    EXPECT_EQ(Journal().back(), kFolderGone);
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
    // The feed's address may come from the environment.
    for (const char* feed : {"", "http://127.0.0.1:9/feed.xml"}) {
        SCOPED_TRACE(feed);
        ScopedEnv address("KELMORO_UPDATE_FEED", feed);
        gui.journal.Clear();
        dir.Write("voices.ini", VoicesIni());
        dialog = std::make_unique<COrmandelDlg>(ids::kMainEnglish, Services());
        ASSERT_TRUE(dialog->Create());
        Command(ids::kTrayUpdate);
        dialog->DestroyWindow();
        Lines updater;
        for (const std::wstring& line : Journal())
            if (line.starts_with(L"updater")) updater.push_back(line);
        const std::wstring url = *feed ? kel::text::Utf8ToWide(feed)
                                       : L"https://updates.example.invalid/updates/kelmorosparklecast.xml";
        EXPECT_EQ(updater, (Lines {L"updater url " + url, L"updater automatic on", L"updater interval 3600",
                                   L"updater init", L"updater check", L"updater cleanup"}));
    }
}

// What the user meets for each outcome of a check: a newer version is
// offered in its dialog (by an automatic check once a run), "up to date" and
// "could not check" only when the user asked.
TEST_F(MainDialogTest, EachUpdateOutcomeIsToldAsTheUserAskedForIt) {
    using Kind = UpdateOutcome::Kind;
    using Failure = UpdateOutcome::Failure;
    auto outcome = [](Kind kind, Failure failure, bool asked, long status = 0, std::string detail = {}) {
        UpdateOutcome o;
        o.kind = kind;
        o.failure = failure;
        o.asked = asked;
        o.status = status;
        o.detail = std::move(detail);
        if (kind == Kind::NewVersion) {
            o.version = "3.1";
            o.notesUrl = "https://kelmoro.example.invalid/notes/3.1.html";
            o.downloadUrl = "https://kelmoro.example.invalid/kelmoro-3.1.tar.gz";
        }
        return o;
    };
    const std::wstring offer = L"update offer 240 3.1 https://kelmoro.example.invalid/notes/3.1.html "
                               L"https://kelmoro.example.invalid/kelmoro-3.1.tar.gz";
    const struct {
        const char* what;
        UpdateOutcome outcome;
        Lines english, persian;
    } cases[] = {
        {"a newer version, found by the hourly check",
         outcome(Kind::NewVersion, Failure::None, false),
         {offer},
         {L"update offer 241 3.1 https://kelmoro.example.invalid/notes/3.1.html "
          L"https://kelmoro.example.invalid/kelmoro-3.1.tar.gz"}},
        {"the same version found again by the hourly check", outcome(Kind::NewVersion, Failure::None, false), {}, {}},
        {"the same version, asked for",
         outcome(Kind::NewVersion, Failure::None, true),
         {offer},
         {L"update offer 241 3.1 https://kelmoro.example.invalid/notes/3.1.html "
          L"https://kelmoro.example.invalid/kelmoro-3.1.tar.gz"}},
        {"up to date, hourly", outcome(Kind::UpToDate, Failure::None, false), {}, {}},
        {"up to date, asked for",
         outcome(Kind::UpToDate, Failure::None, true),
         {L"box ormandel: Kelmoro is up to date (version 3.0)."},
         {L"box ormandel: " + std::wstring(L"\u06A9\u0644\u0645\u0648\u0631\u0648 \u0628\u0647\u200C\u0631\u0648\u0632 "
                                           L"\u0627\u0633\u062A (\u0646\u0633\u062E\u0647 3.0).")}},
        {"no answer, hourly", outcome(Kind::Failed, Failure::Timeout, false), {}, {}},
        {"no answer",
         outcome(Kind::Failed, Failure::Timeout, true),
         {L"box ormandel: Could not check for updates: the server did not answer in time."},
         {L"box ormandel: " +
          std::wstring(
              L"\u0628\u0631\u0631\u0633\u06CC \u0628\u0647\u200C\u0631\u0648\u0632\u0631\u0633\u0627\u0646\u06CC "
              L"\u0645\u0645\u06A9\u0646 \u0646\u0634\u062F: \u0633\u0631\u0648\u0631 "
              L"\u0628\u0647\u200C\u0645\u0648\u0642\u0639 \u067E\u0627\u0633\u062E \u0646\u062F\u0627\u062F.")}},
        {"no server",
         outcome(Kind::Failed, Failure::Connect, true),
         {L"box ormandel: Could not check for updates: the server could not be reached."},
         {L"box ormandel: " +
          std::wstring(
              L"\u0628\u0631\u0631\u0633\u06CC \u0628\u0647\u200C\u0631\u0648\u0632\u0631\u0633\u0627\u0646\u06CC "
              L"\u0645\u0645\u06A9\u0646 \u0646\u0634\u062F: \u0628\u0647 \u0633\u0631\u0648\u0631 "
              L"\u062F\u0633\u062A\u0631\u0633\u06CC \u0646\u0628\u0648\u062F.")}},
        {"no feed",
         outcome(Kind::Failed, Failure::Http, true, 404),
         {L"box ormandel: Could not check for updates: the server answered 404."},
         {L"box ormandel: " +
          std::wstring(
              L"\u0628\u0631\u0631\u0633\u06CC \u0628\u0647\u200C\u0631\u0648\u0632\u0631\u0633\u0627\u0646\u06CC "
              L"\u0645\u0645\u06A9\u0646 \u0646\u0634\u062F: \u0633\u0631\u0648\u0631 \u0628\u0627 \u06A9\u062F 404 "
              L"\u067E\u0627\u0633\u062E \u062F\u0627\u062F.")}},
        {"a malformed feed",
         outcome(Kind::Failed, Failure::Malformed, true, 0, "not an RSS feed"),
         {L"box ormandel: Could not check for updates: the update feed is not valid (not an RSS feed)."},
         {L"box ormandel: " +
          std::wstring(
              L"\u0628\u0631\u0631\u0633\u06CC \u0628\u0647\u200C\u0631\u0648\u0632\u0631\u0633\u0627\u0646\u06CC "
              L"\u0645\u0645\u06A9\u0646 \u0646\u0634\u062F: \u062E\u0648\u0631\u0627\u06A9 "
              L"\u0628\u0647\u200C\u0631\u0648\u0632\u0631\u0633\u0627\u0646\u06CC \u0645\u0639\u062A\u0628\u0631 "
              L"\u0646\u06CC\u0633\u062A (not an RSS feed).")}},
        {"a broken download",
         outcome(Kind::Failed, Failure::Transfer, true, 0, "SSL peer certificate was not OK"),
         {L"box ormandel: Could not check for updates: the download failed (SSL peer certificate was not OK)."},
         {L"box ormandel: " +
          std::wstring(
              L"\u0628\u0631\u0631\u0633\u06CC \u0628\u0647\u200C\u0631\u0648\u0632\u0631\u0633\u0627\u0646\u06CC "
              L"\u0645\u0645\u06A9\u0646 \u0646\u0634\u062F: \u062F\u0631\u06CC\u0627\u0641\u062A "
              L"\u0646\u0627\u0645\u0648\u0641\u0642 \u0628\u0648\u062F (SSL peer certificate was not OK).")}},
    };
    for (bool persian : {false, true}) {
        Start(VoicesIni(persian ? "429" : "409"), persian ? ids::kMainPersian : ids::kMainEnglish);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (persian ? " (Persian)" : ""));
            gui.journal.Clear();
            gui.updater.Report(c.outcome);
            EXPECT_EQ(Journal(), persian ? c.persian : c.english);
        }
        EXPECT_TRUE(dialog->IsWindowVisible());
        TearDown();
    }
}

// Without a notification area closing the window ends the program, after
// the question Exit asks; the window then shows an Exit button, which
// follows the area as it comes and goes.
TEST_F(MainDialogTest, WithoutATrayClosingEndsTheProgramAfterTheSaveQuestion) {
    gui.tray.available = false;
    Start(VoicesIni());
    Control* exit = dialog->GetDlgItem(ids::kExit);
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->GetStyle() & WS_VISIBLE);

    dialog->Settings().systemMode = 4;
    Notice(kNoticeChanged);
    gui.boxes.answers = {IDCANCEL};
    dialog->SendMessage(WM_CLOSE);
    EXPECT_FALSE(dialog->Ended());
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(Journal().back(), L"box Ormandel: Save changes?");
    gui.boxes.answers = {IDYES};
    dialog->SendMessage(WM_CLOSE);
    EXPECT_TRUE(dialog->Ended());
    EXPECT_TRUE(FileHas("systemmode=4"));
    TearDown();

    // The start at logon hides the window all the same.
    Start(VoicesIni(), ids::kMainEnglish, false);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_FALSE(dialog->Ended());
    dialog->ShowWindow(SW_SHOW);
    Command(ids::kExit);
    EXPECT_TRUE(dialog->Ended());
    TearDown();

    gui.tray.available = true;
    Start(VoicesIni());
    exit = dialog->GetDlgItem(ids::kExit);
    EXPECT_FALSE(exit->GetStyle() & WS_VISIBLE);
    gui.tray.available = false; // the desktop's tray goes away
    gui.timers.Advance(2000);
    GuiThread::Current().DispatchPending();
    EXPECT_TRUE(exit->GetStyle() & WS_VISIBLE);
    dialog->SendMessage(WM_CLOSE);
    EXPECT_TRUE(dialog->Ended());
}

// A voices.ini that is no settings file is kept byte for byte beside the
// new one, and the user is told in the window's language; the window keeps
// its language.
TEST_F(MainDialogTest, AFileThatIsNoSettingsFileIsKeptAsideAndTheDefaultsWritten) {
    const struct {
        const char* what;
        std::string bytes;
        std::wstring reason, reasonPersian;
    } cases[] = {
        {"random bytes", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR[general]", 25), L"it is not text",
         L"\u0645\u062A\u0646 \u0646\u06CC\u0633\u062A"},
        {"not UTF-8", "[general]\r\nespeakdir=/home/J\xF6rg\r\n[voice0]\r\nen-name=Dalo\r\n", L"its text is not UTF-8",
         L"\u0645\u062A\u0646 \u0622\u0646 UTF-8 \u0646\u06CC\u0633\u062A"},
        {"no general section", "[voice0]\r\nen-name=Dalo\r\n", L"it has no [general] section",
         L"\u0628\u062E\u0634 [general] \u0646\u062F\u0627\u0631\u062F"},
    };
    for (bool persian : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (persian ? " (Persian)" : ""));
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
                std::filesystem::remove_all(entry.path());
            dir.Write("voices.ini", c.bytes);
            Start("", persian ? ids::kMainPersian : ids::kMainEnglish);
            ASSERT_FALSE(dialog->Ended());
            std::string kept;
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
                if (entry.path().filename().string().starts_with("voices.ini.bad-")) kept = entry.path().filename();
            ASSERT_FALSE(kept.empty());
            EXPECT_EQ(dir.Read(kept), c.bytes);
            EXPECT_TRUE(FileHas("[general]"));
            EXPECT_TRUE(FileHas(persian ? "lang_id=429" : "lang_id=409"));
            EXPECT_EQ(dialog->Settings().voices.size(), 3u);
            EXPECT_EQ(dialog->IsPersian(), persian);
            EXPECT_EQ(dir.Read("UserDictionary.dict"), "\xFF\xFE");
            ASSERT_EQ(setupBoxes.size(), 1u);
            const std::wstring where = dir.File(kept);
            EXPECT_EQ(
                setupBoxes[0].text,
                persian
                    ? kel::text::Format(
                          L"\u0641\u0627\u06CC\u0644 voices.ini \u0628\u0647\u200C\u0639\u0646\u0648\u0627\u0646 "
                          L"\u0641\u0627\u06CC\u0644 \u062A\u0646\u0638\u06CC\u0645\u0627\u062A "
                          L"\u062E\u0648\u0627\u0646\u062F\u0647 \u0646\u0634\u062F: {}. \u0627\u06CC\u0646 "
                          L"\u0641\u0627\u06CC\u0644 \u0628\u0627 \u0646\u0627\u0645 {} \u062F\u0631 "
                          L"\u06A9\u0646\u0627\u0631 \u0622\u0646 \u0646\u06AF\u0647 \u062F\u0627\u0634\u062A\u0647 "
                          L"\u0634\u062F \u0648 \u062A\u0646\u0638\u06CC\u0645\u0627\u062A "
                          L"\u067E\u06CC\u0634\u200C\u0641\u0631\u0636 \u0646\u0648\u0634\u062A\u0647 \u0634\u062F.",
                          c.reasonPersian, where)
                    : kel::text::Format(L"voices.ini could not be read as the settings file: {}. It was kept "
                                        L"as {} beside it, and the default settings were written.",
                                        c.reason, where));
            EXPECT_EQ(setupBoxes[0].type & MB_RTLREADING, persian ? MB_RTLREADING : 0u);
            TearDown();
        }
    }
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
