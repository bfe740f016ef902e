#pragma once
// A main dialog with the real advanced and suggestion pages (and the fake
// settings page), over a scratch per-user folder ".../Kelmoro/" and a small
// installation with settings.xml and a letters and punctuation document.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ormandel/dialog/control.h"
#include "ormandel/dialog/gui_thread.h"
#include "ormandel/main_dialog/ormandel_dlg.h"
#include "ormandel/pages/advanced_page.h"
#include "ormandel/pages/suggestion_page.h"
#include "ormandel/resources/advanced_page_ids.h"
#include "ormandel/resources/resource_ids.h"
#include "ormandel/resources/suggestion_page_ids.h"
#include "ormandel/tests/fakes.h"
#include "ormandel/tests/mail_fakes.h"
#include "ormandel/tests/main_dialog_fixture.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"

namespace ormandel::fakes {

// Four marks the page lists, in the order of their characters: "(" in group
// 1, "," read by default and "." in group 0, "@" read by default in group 2.
// A second "." and a second "comma" are left out as repeats, "#" for its
// group 3.
inline const char* const kLettersXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n <letters>\n"
    "  <letter c=\"\xD8\xA8\"><p d=\"60\">b</p><p d=\"110\">e</p></letter>\n"
    " </letters>\n <marks>\n"
    "  <mark name=\"\xD9\x86\xD9\x82\xD8\xB7\xD9\x87\" id=\"period\" en=\"period\" fa=\"noqte\" def=\"false\""
    " bit=\"1\" grp=\"0\">.</mark>\n"
    "  <mark name=\"\xD9\x88\xDB\x8C\xD8\xB1\xDA\xAF\xD9\x88\xD9\x84\" id=\"comma\" en=\"comma\" fa=\"virgul\""
    " def=\"TRUE\" bit=\"2\" grp=\"0\">,</mark>\n"
    "  <mark name=\"x\" id=\"period-again\" en=\"period\" fa=\"noqte\" def=\"true\" bit=\"8\" grp=\"0\">.</mark>\n"
    "  <mark name=\"x\" id=\"comma\" en=\"comma\" fa=\"virgul\" def=\"true\" bit=\"10\" grp=\"0\">;</mark>\n"
    "  <mark name=\"x\" id=\"hash\" en=\"hash\" fa=\"s:a:rp\" def=\"true\" bit=\"1\" grp=\"3\">#</mark>\n"
    "  <mark name=\"\xD9\xBE\xD8\xB1\xD8\xA7\xD9\x86\xD8\xAA\xD8\xB2\" id=\"left-paren\" en=\"paren\""
    " fa=\"pa:ra:ntez\" def=\"false\" bit=\"1\" grp=\"1\">(</mark>\n"
    "  <mark name=\"\xD8\xA7\xD9\x8E\xD8\xAA\" id=\"at\" en=\"at\" fa=\"?at\" def=\"true\" bit=\"4\""
    " grp=\"2\">@</mark>\n"
    " </marks>\n</resources>\n";

inline const char* const kSettingsXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings><paths><charmap>charmap.bin</charmap>"
    "<letters>letters.xml</letters></paths></settings>\n";

// The real pages; the settings page stays the journal's fake.
class PagesParts : public FakeParts {
public:
    using FakeParts::FakeParts;
    AdvancedPageServices advanced;
    SuggestionPageServices suggestion;
    // Makes the advanced page in place of the real one (a page whose list
    // writer throws).
    std::function<std::unique_ptr<AdvancedPage>(int, Window&, ProgramSettings&, const AdvancedPageServices&)>
        makeAdvanced;

    std::unique_ptr<AdvancedPage> MakeAdvancedPage(int templateId, Window& frame, ProgramSettings& settings) override {
        if (makeAdvanced) return makeAdvanced(templateId, frame, settings, advanced);
        return std::make_unique<CAdvanced1Dlg>(templateId, frame, settings, advanced);
    }
    std::unique_ptr<SuggestionPage> MakeSuggestionPage(int templateId, Window& frame,
                                                       ProgramSettings& settings) override {
        return std::make_unique<CSuggestionDlg>(templateId, frame, settings, suggestion);
    }
};

// The rows of a tree: text and check, top to bottom.
using RowList = std::vector<std::pair<std::wstring, bool>>;

class PagesTest : public ::testing::Test {
protected:
    kel::testing::ScratchDir dir {"ormandel-pages"};
    ScopedEnv userDir {"KELMORO_USER_DIR", dir.Path().string() + "/Kelmoro/"};
    HeadlessGui gui;
    PagesParts parts {gui.journal};
    MainDialogParts* partsInUse = &parts; // what Start hands the main dialog
    TrayShell* trayInUse = nullptr;       // the notification area Start hands it
    ScriptedPickers pickers;
    FakeMailer mailer {gui.journal};
    std::unique_ptr<COrmandelDlg> dialog;
    std::vector<std::wstring> setupBoxes; // what set-up showed

    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "Kelmoro");
        dir.Write("install/settings.xml", kSettingsXml);
        dir.Write("install/letters.xml", kLettersXml);
        parts.advanced = {dir.File("install/settings.xml"), &pickers};
        parts.suggestion = {&mailer, L"suggestions@example.invalid", [](std::string& name) {
                                name = "host";
                                return true;
                            }};
    }
    void TearDown() override { dialog.reset(); }

    // Sets the main dialog up over voices.ini (written unless empty) and
    // clears what set-up journaled.
    void Start(const std::string& ini, bool persian = false) {
        if (!ini.empty()) dir.Write("Kelmoro/voices.ini", ini);
        MainDialogServices services;
        services.parts = partsInUse;
        services.updater = &gui.updater;
        services.tray = trayInUse;
        dialog = std::make_unique<COrmandelDlg>(persian ? ids::kMainPersian : ids::kMainEnglish, services);
        GuiThread::Current().SetMainWindow(dialog.get());
        ASSERT_TRUE(dialog->Create());
        dialog->ShowWindow(SW_SHOWNORMAL);
        GuiThread::Current().DispatchPending();
        setupBoxes = Boxes();
        gui.journal.Clear();
        gui.boxes.shown.clear();
    }
    void StartIn(bool persian) { Start(VoicesIni(persian ? "429" : "409"), persian); }

    CAdvanced1Dlg& Advanced() { return static_cast<CAdvanced1Dlg&>(*dialog->GetAdvancedPage()); }
    CSuggestionDlg& Suggestion() { return static_cast<CSuggestionDlg&>(*dialog->GetSuggestionPage()); }
    Control& Item(Dialog& page, int id) { return *page.GetDlgItem(id); }
    Control& Tree(int id) { return Item(Advanced(), id); }

    RowList Rows(int id) {
        RowList rows;
        Control& tree = Tree(id);
        for (HTREEITEM item = tree.GetRootItem(); item != TVI_ROOT; item = tree.GetNextSiblingItem(item))
            rows.emplace_back(tree.GetItemText(item), tree.GetCheck(item) != FALSE);
        return rows;
    }
    HTREEITEM Row(int id, const std::wstring& text) {
        Control& tree = Tree(id);
        for (HTREEITEM item = tree.GetRootItem(); item != TVI_ROOT; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == text) return item;
        return TVI_ROOT;
    }
    // A click on the row's box, as the view reports it.
    void Tick(int id, const std::wstring& text) { Tree(id).ClickItem(Row(id, text), true); }

    // "Insert Dictionary" with the name typed and the file the chooser answers.
    void Insert(const std::wstring& name, std::optional<std::wstring> file) {
        Item(Advanced(), ids::kDictionaryName).SetTextFromUser(name);
        pickers.files.push_back(std::move(file));
        Item(Advanced(), ids::kInsertDictionary).Click();
    }
    std::wstring UserFile(const std::string& name) { return dir.File("Kelmoro/" + name); }
    std::string ListBytes() { return dir.Read("Kelmoro/ExpertDictionaryList.xml"); }
    bool ListExists() { return std::filesystem::exists(dir.Path() / "Kelmoro" / "ExpertDictionaryList.xml"); }

    void Ok() { dialog->SendMessage(WM_COMMAND, MAKEWPARAM(ids::kOk, BN_CLICKED), 0); }
    std::string Ini() { return dir.Read("Kelmoro/voices.ini"); }
    bool IniHas(const std::string& line) { return Ini().find(line + "\r\n") != std::string::npos; }
    std::vector<std::wstring> Boxes() {
        std::vector<std::wstring> texts;
        for (const auto& shown : gui.boxes.shown) texts.push_back(shown.text);
        return texts;
    }
};

} // namespace ormandel::fakes
