// The web link of the About box, the About box and the restart warning by
// language, and the warning's box, which only OK stores.
#include "ormandel/dialog/string_table.h"
#include "ormandel/dialogs/about_dlg.h"
#include "ormandel/dialogs/jaws_warning_dlg.h"
#include "ormandel/tests/settings_page_fixture.h"

namespace ormandel::fakes {
namespace {

using Lines = std::vector<std::wstring>;
using K = ControlKind;

const std::wstring kAddress = L"https://kelmoro.example.invalid/";

class LinkTest : public ::testing::Test {
protected:
    HeadlessGui gui;
    CAboutDlg about {ids::kAboutEnglish, nullptr, &gui.urls, &gui.sounds};
    CXHyperLink* link = nullptr;
    void SetUp() override {
        ASSERT_TRUE(about.Create());
        link = about.Link();
        ASSERT_NE(link, nullptr);
        gui.journal.Clear();
    }
    // The hover timer fires and its message is handled.
    void Advance(UINT milliseconds) {
        gui.timers.Advance(milliseconds);
        GuiThread::Current().DispatchPending();
    }
};

TEST_F(LinkTest, HoverUnderlinesInRedUntilTheTimerSeesThePointerGone) {
    EXPECT_EQ(link->GetWindowText(), kAddress);
    EXPECT_EQ(link->GetURL(), kAddress);
    EXPECT_TRUE(link->HasToolTip());
    EXPECT_EQ(link->ToolTipText(), kAddress);
    EXPECT_TRUE(link->HasHandCursor());
    EXPECT_TRUE(link->GetStyle() & SS_NOTIFY);
    EXPECT_FALSE(link->Underlined());
    EXPECT_EQ(link->TextColour(), RGB(0, 0, 238));

    link->PointerMoved();
    EXPECT_TRUE(link->Underlined());
    EXPECT_EQ(link->TextColour(), RGB(255, 0, 0));
    EXPECT_TRUE(gui.timers.Running(link, 100));
    Advance(300); // the pointer is still over the link
    EXPECT_TRUE(link->Underlined());
    link->SetPointerInside(false);
    Advance(99);
    EXPECT_TRUE(link->Underlined());
    Advance(1);
    EXPECT_FALSE(link->Underlined());
    EXPECT_FALSE(gui.timers.Running(link, 100));
    EXPECT_EQ(link->TextColour(), RGB(0, 0, 238));
    EXPECT_TRUE(Lines(gui.journal.lines).empty()) << "a link tells its parent nothing";
}

TEST_F(LinkTest, AClickOpensTheAddressOrBeeps) {
    link->PointerMoved();
    link->ClickFromUser();
    EXPECT_EQ(gui.journal.lines, Lines {L"open " + kAddress});
    EXPECT_TRUE(link->GetVisited());
    EXPECT_FALSE(link->IsOverControl());
    EXPECT_EQ(link->TextColour(), RGB(85, 26, 139));

    // A failed opening beeps and takes the visited colour back.
    gui.journal.Clear();
    gui.urls.succeed = false;
    link->ClickFromUser();
    EXPECT_EQ(gui.journal.lines, (Lines {L"open " + kAddress, L"beep " + std::to_wstring(MB_ICONEXCLAMATION)}));
    EXPECT_FALSE(link->GetVisited());
    EXPECT_EQ(link->TextColour(), RGB(0, 0, 238));
    EXPECT_EQ(link->GotoURL(L"", SW_SHOW), CXHyperLink::kNothingToOpen);
}

TEST_F(LinkTest, EnterAndSpaceOpenTheFocusedLinkAndEnterElsewhereStillEndsTheBox) {
    EXPECT_TRUE(link->GetStyle() & WS_TABSTOP) << "the keyboard cannot reach the link";
    link->SetFocus();
    for (WPARAM key : {VK_RETURN, VK_SPACE}) {
        Message down {link, WM_KEYDOWN, key, 0};
        EXPECT_TRUE(GuiThread::Current().DispatchInput(down)) << key;
    }
    EXPECT_EQ(gui.journal.lines, (Lines {L"open " + kAddress, L"open " + kAddress}));
    EXPECT_TRUE(link->GetVisited());
    EXPECT_FALSE(about.Ended());

    // Escape on the link, and Enter in the thanks box, are the box's own.
    Message escape {link, WM_KEYDOWN, VK_ESCAPE, 0};
    GuiThread::Current().DispatchInput(escape);
    EXPECT_TRUE(about.Ended());
    CAboutDlg again {ids::kAboutEnglish, nullptr, &gui.urls, &gui.sounds};
    ASSERT_TRUE(again.Create());
    Control* thanks = again.GetDlgItem(ids::kAboutThanks);
    thanks->SetFocus();
    Message enter {thanks, WM_KEYDOWN, VK_RETURN, 0};
    GuiThread::Current().DispatchInput(enter);
    EXPECT_TRUE(again.Ended());
    EXPECT_EQ(gui.journal.lines.size(), 2u);
}

const DialogTemplate kLinks = {
    .id = 9201,
    .caption = L"Links",
    .width = 200,
    .height = 40,
    .controls = {{10, K::Label, L"", {4, 4, 100, 8}}, {11, K::Label, L"Home", {4, 20, 100, 8}}}};

class LinksDialog : public Dialog {
public:
    LinksDialog() : Dialog(kLinks, nullptr) {}
    std::unique_ptr<Control> CreateControl(const ControlTemplate& source) override {
        auto link = std::make_unique<CXHyperLink>(*this, source, nullptr, nullptr);
        if (source.id == 10) link->SetURL(L"https://a.example.invalid/");
        link->PreSubclassWindow();
        return link;
    }
};

TEST(HyperLink, ALinkWithoutTextShowsItsAddressAndOneWithTextKeepsIt) {
    HeadlessGui gui;
    LinksDialog links;
    ASSERT_TRUE(links.Create());
    auto* empty = dynamic_cast<CXHyperLink*>(links.GetDlgItem(10));
    auto* named = dynamic_cast<CXHyperLink*>(links.GetDlgItem(11));
    ASSERT_TRUE(empty && named);
    EXPECT_EQ(empty->GetWindowText(), L"https://a.example.invalid/");
    EXPECT_EQ(named->GetWindowText(), L"Home");
    EXPECT_EQ(named->GetURL(), L"Home") << "a link without an address opens its text";
    // Without an opener a click fails, silently without sounds.
    named->ClickFromUser();
    EXPECT_FALSE(named->GetVisited());
}

TEST_F(SettingsPageTest, AboutAndTheWarningArePersianOnlyForLanguage1065) {
    const struct {
        const char* langId;
        int about, warning;
        unsigned thanks;
    } cases[] = {{"429", ids::kAboutPersian, ids::kWarningPersian, ids::kStrThanksPersian},
                 {"409", ids::kAboutEnglish, ids::kWarningEnglish, ids::kStrThanksEnglish},
                 {"40C", ids::kAboutEnglish, ids::kWarningEnglish, ids::kStrThanksEnglish},
                 {"1065", ids::kAboutEnglish, ids::kWarningEnglish, ids::kStrThanksEnglish}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langId);
        IniValues values;
        values.langId = c.langId;
        StartPage(values);
        std::vector<int> shown;
        std::wstring thanks;
        int icon = 0;
        gui.host.duringModal = [&](Dialog& modal) {
            shown.push_back(modal.TemplateId());
            if (Control* edit = modal.GetDlgItem(ids::kAboutThanks)) thanks = edit->GetWindowText();
            icon = modal.GetIcon(ICON_SMALL);
        };
        Command(ids::kTrayAbout);
        EXPECT_EQ(thanks, LoadString(c.thanks));
        EXPECT_FALSE(thanks.empty());
        Command(ids::kOk);
        EXPECT_EQ(shown, (std::vector<int> {c.about, c.warning}));
        EXPECT_EQ(icon, IDI_WARNING);
        gui.host.duringModal = {};
        TearDown();
    }
}

TEST_F(SettingsPageTest, TheWarningsBoxIsStoredOnlyWhenItIsClosedWithOk) {
    const struct {
        const char* how;
        std::function<void(Dialog&)> close;
        bool stored;
    } cases[] = {
        {"OK", [](Dialog& d) { d.GetDlgItem(IDOK)->Click(); }, true},
        {"Enter",
         [](Dialog& d) {
             Message enter {d.GetDlgItem(ids::kDoNotShowAgain), WM_KEYDOWN, VK_RETURN, 0};
             GuiThread::Current().DispatchInput(enter);
         },
         true},
        {"Escape",
         [](Dialog& d) {
             Message escape {d.GetDlgItem(ids::kDoNotShowAgain), WM_KEYDOWN, VK_ESCAPE, 0};
             GuiThread::Current().DispatchInput(escape);
         },
         false},
        {"close box", [](Dialog& d) { d.SendMessage(WM_CLOSE); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        StartPage();
        int warnings = 0;
        gui.host.duringModal = [&](Dialog& warning) {
            ++warnings;
            warning.GetDlgItem(ids::kDoNotShowAgain)->Click();
            c.close(warning);
            EXPECT_TRUE(warning.Ended());
        };
        Command(ids::kOk);
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(FileHas(c.stored ? "jaws-warning=0" : "jaws-warning=1"));
        // Once switched off the warning never opens again.
        Command(ids::kOk);
        EXPECT_EQ(warnings, c.stored ? 1 : 2);
        gui.host.duringModal = {};
        TearDown();
    }
}

} // namespace
} // namespace ormandel::fakes
