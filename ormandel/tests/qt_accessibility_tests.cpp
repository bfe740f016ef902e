// What a screen reader is told, read through Qt's accessibility interfaces
// (what its AT-SPI bridge hands on) with the program's windows on an X server
// of the test's own and keys pressed there with xdotool: tabbing through the
// main window and its pages, exactly one object reports the focus at every
// step, the focus widget's; the update dialog opens on its Close button; the
// About box's address is reached by Tab and opened by Enter and by Space
// through the desktop's URL handler, which the test replaces
// (build/artifacts/ormandel-about-link-focus-*.png shows the focus on it).
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <set>

#include "ormandel/dialogs/about_dlg.h"
#include "ormandel/dialogs/update_dlg.h"
#include "ormandel/pages/general_page.h"
#include "ormandel/resources/update_ids.h"
#include "ormandel/tests/pages_fixture.h"
#include "ormandel/tests/settings_page_fixture.h"
#include "ormandel/view/qt_dialog_host.h"
#include "ormandel/view/qt_services.h"
#include "platform/text/utf.h"
#include "testing/virtual_display.h"

// Fontconfig keeps a little memory for the life of the process; that is no
// leak of ours when the leak checker of the sanitizer build looks.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace ormandel::fakes {

// Records the addresses the desktop was asked to open (in place of a browser).
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

namespace {

// The X server and the application drawing on it, for the whole test program.
class XApplication : public ::testing::Environment {
public:
    void SetUp() override {
        display = std::make_unique<kel::testing::VirtualDisplay>();
        ASSERT_FALSE(display->Name().empty()) << "Xvfb did not start";
        qputenv("DISPLAY", QByteArray::fromStdString(display->Name()));
        qputenv("QT_QPA_PLATFORM", "xcb");
        // No session bus: Qt's AT-SPI bridge stays off and no bus is started
        // for the test (the interfaces are read here directly).
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        app.reset();
        display.reset();
    }
    static inline std::unique_ptr<kel::testing::VirtualDisplay> display;

private:
    int argc = 1;
    char name[24] = "ormandel_a11y_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

const auto* const kXApplication = ::testing::AddGlobalTestEnvironment(new XApplication);

// The program's own three pages over the scratch installation of PagesTest.
class ProgramPages : public PagesParts {
public:
    ProgramPages(Journal& journal, FolderPicker& folders, kel::sapi::TokenStore& tokens)
        : PagesParts(journal), folders_(folders), tokens_(tokens) {}
    std::unique_ptr<SettingsPage> MakeSettingsPage(int templateId, Window& frame, ProgramSettings& settings) override {
        return std::make_unique<CGeneralPage>(templateId, frame, settings, &folders_, &tokens_);
    }

private:
    FolderPicker& folders_;
    kel::sapi::TokenStore& tokens_;
};

// Runs the checks once the modal dialog's loop runs, and ends the dialog
// when they leave it open (a failed check).
void WhileModal(Dialog& dialog, std::function<void()> checks) {
    QTimer::singleShot(0, [&dialog, checks = std::move(checks)] {
        checks();
        if (!dialog.Ended()) dialog.EndDialog(IDCANCEL);
    });
}

bool WaitUntil(const std::function<bool()>& done, int milliseconds = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A key pressed on the X server, as the user presses it; Qt has had the
// chance to handle it when this returns.
void Press(const std::string& key) {
    ASSERT_EQ(XApplication::display->Key(key), 0) << key;
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The window takes the keyboard, as the desktop gives it a new window.
void Activate(QWidget* window) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([window] { return QApplication::activeWindow() == window && QApplication::focusWidget(); }))
        << "the window never had the keyboard";
}

void CollectFocused(QAccessibleInterface* object, std::vector<QAccessibleInterface*>& focused) {
    if (!object || !object->isValid()) return;
    if (object->state().focused) focused.push_back(object);
    for (int i = 0, n = object->childCount(); i < n; ++i) CollectFocused(object->child(i), focused);
}

// Every object of the application that reports the focus, as a screen
// reader walking its accessible tree finds them.
std::vector<QAccessibleInterface*> FocusedObjects() {
    std::vector<QAccessibleInterface*> focused;
    CollectFocused(QAccessible::queryAccessibleInterface(qApp), focused);
    return focused;
}

std::string Describe(QAccessibleInterface* object) {
    QObject* owner = object->object();
    return "role " + std::to_string(object->role()) + " \"" + object->text(QAccessible::Name).toStdString() + "\" (" +
           (owner ? owner->metaObject()->className() + std::string(" ") + owner->objectName().toStdString()
                  : std::string("an item")) +
           ")";
}

// Exactly one object reports the focus: the focus widget's, or for a tree
// with the focus its current row (the one the arrow keys move; the tree
// itself reports no focus). Answers that object.
QAccessibleInterface* ExpectOneFocus() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        ADD_FAILURE() << "no focus widget";
        return nullptr;
    }
    QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(focus);
    const std::vector<QAccessibleInterface*> focused = FocusedObjects();
    std::string all;
    for (QAccessibleInterface* object : focused) all += "\n  " + Describe(object);
    if (focused.size() != 1) {
        ADD_FAILURE() << "while " << Describe(widget) << " has the focus, " << focused.size()
                      << " objects report it:" << all;
        return nullptr;
    }
    QAccessibleInterface* object = focused.front();
    bool isRow = qobject_cast<QAbstractItemView*>(focus) && object->parent() == widget;
    EXPECT_TRUE(object == widget || isRow) << Describe(widget) << " has the focus, but reporting it is" << all;
    return object;
}

// The widgets of the window Tab can reach: shown, enabled, taking the focus
// by Tab.
std::set<QWidget*> TabStops(QWidget* window) {
    std::set<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) stops.insert(w);
    return stops;
}

// Tabs from the focus widget round the window until it has the focus again,
// checking the focus at every step; the widgets visited.
std::set<QWidget*> TabRound() {
    QWidget* start = QApplication::focusWidget();
    std::set<QWidget*> visited {start};
    ExpectOneFocus();
    for (int step = 0; step < 60; ++step) {
        QWidget* before = QApplication::focusWidget();
        Press("Tab");
        if (!WaitUntil([before] { return QApplication::focusWidget() != before; })) {
            ADD_FAILURE() << "Tab did not move the focus from " << before->metaObject()->className() << " "
                          << before->objectName().toStdString();
            return visited;
        }
        QWidget* now = QApplication::focusWidget();
        if (now == start) return visited;
        visited.insert(now);
        QAccessibleInterface* focused = ExpectOneFocus();
        if (focused) {
            EXPECT_FALSE(focused->text(QAccessible::Name).isEmpty()) << "an unnamed " << Describe(focused);
        }
    }
    ADD_FAILURE() << "Tab never came back to where it started";
    return visited;
}

class AccessibilityTest : public PagesTest {
protected:
    QtDialogHost host;
    ProgramPages programPages {gui.journal, gui.pickers, gui.tokens};

    void SetUp() override {
        PagesTest::SetUp();
        programPages.advanced = parts.advanced;
        programPages.suggestion = parts.suggestion;
        partsInUse = &programPages;
    }
    void TearDown() override {
        PagesTest::TearDown();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    QWidget* WidgetOf(const Window* window) { return host.WidgetOf(window); }
};

TEST_F(AccessibilityTest, TabbingThroughTheMainWindowAndEachPageFocusesOneObjectAtATime) {
    for (bool persian : {false, true}) {
        SCOPED_TRACE(persian ? "Persian" : "English");
        IniValues values;
        values.langId = persian ? "429" : "409";
        Start(SettingsIni(values), persian);
        QWidget* window = host.ViewOf(*dialog)->Widget();
        Activate(window);
        if (HasFatalFailure()) return;
        Control& pages = *dialog->GetDlgItem(ids::kPageTree);
        QWidget* tree = WidgetOf(&pages);
        tree->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([tree] { return QApplication::focusWidget() == tree; }));
        HTREEITEM root = pages.GetRootItem();
        int shown = 0;
        for (HTREEITEM item = pages.GetChildItem(root); item != TVI_ROOT; item = pages.GetNextSiblingItem(item)) {
            SCOPED_TRACE(pages.GetItemText(item));
            pages.SelectItemFromUser(item, TVC_BYKEYBOARD);
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), tree);
            std::set<QWidget*> visited = TabRound();
            EXPECT_EQ(visited, TabStops(window)) << "Tab does not reach every control, or reaches a hidden one";
            ++shown;
        }
        EXPECT_EQ(shown, 3);
        TearDown();
    }
}

TEST_F(AccessibilityTest, TheUpdateDialogOpensOnItsCloseButton) {
    UpdateOutcome offer;
    offer.kind = UpdateOutcome::Kind::NewVersion;
    offer.version = "3.1";
    offer.notesUrl = "https://kelmoro.example.invalid/notes/3.1.html";
    offer.downloadUrl = "https://kelmoro.example.invalid/kelmoro-3.1.tar.gz";
    const struct {
        int id;
        const char* close;
        const char* addresses;
    } cases[] = {
        {ids::kUpdateEnglish, "Close", "Addresses:"},
        {ids::kUpdatePersian, "\u0628\u0633\u062A\u0646", "\u0646\u0634\u0627\u0646\u06CC\u200C\u0647\u0627:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CUpdateDlg update(c.id, nullptr, offer, "3.0", &gui.urls, &gui.sounds);
        WhileModal(update, [&] {
            QWidget* window = host.ViewOf(update)->Widget();
            Activate(window);
            if (HasFatalFailure()) return;
            QWidget* close = WidgetOf(update.GetDlgItem(IDOK));
            EXPECT_EQ(QApplication::focusWidget(), close);
            QAccessibleInterface* focused = ExpectOneFocus();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->role(), QAccessible::Button);
            EXPECT_EQ(focused->text(QAccessible::Name), QString::fromUtf8(c.close));
            EXPECT_EQ(GuiThread::Current().Focus(), update.GetDlgItem(IDOK));

            // One Tab on, the box of addresses, named.
            Press("Tab");
            QWidget* box = WidgetOf(update.GetDlgItem(ids::kUpdateAddresses));
            EXPECT_TRUE(WaitUntil([box] { return QApplication::focusWidget() == box; }));
            focused = ExpectOneFocus();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->text(QAccessible::Name), QString::fromUtf8(c.addresses));
            EXPECT_TRUE(focused->state().readOnly);
            ASSERT_NE(focused->textInterface(), nullptr);
            EXPECT_TRUE(focused->textInterface()
                            ->text(0, focused->textInterface()->characterCount())
                            .contains(QStringLiteral("https://kelmoro.example.invalid/kelmoro-3.1.tar.gz")));
            Press("Escape");
            EXPECT_TRUE(update.Ended());
        });
        update.DoModal();
    }
}

TEST_F(AccessibilityTest, TheAboutBoxsAddressIsReachedByTabAndOpenedByEnterAndSpace) {
    const std::wstring address = ids::kProjectAddress;
    UrlRecorder desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &desktop, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &desktop, "open");
    QtUrlOpener urls;
    for (int id : {ids::kAboutEnglish, ids::kAboutPersian}) {
        SCOPED_TRACE(id);
        desktop.opened.clear();
        CAboutDlg about(id, nullptr, &urls, &gui.sounds);
        about.SetThanks(L"thanks");
        WhileModal(about, [&] {
            Activate(host.ViewOf(about)->Widget());
            if (HasFatalFailure()) return;
            QWidget* link = WidgetOf(about.Link());
            QWidget* thanks = WidgetOf(about.GetDlgItem(ids::kAboutThanks));
            // Tab goes round the link and the thanks text.
            std::set<QWidget*> visited = TabRound();
            EXPECT_EQ(visited, (std::set<QWidget*> {link, thanks}));
            if (QApplication::focusWidget() != link) Press("Tab");
            ASSERT_EQ(QApplication::focusWidget(), link);
            QAccessibleInterface* focused = ExpectOneFocus();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->role(), QAccessible::Link);
            EXPECT_EQ(focused->text(QAccessible::Name).toStdWString(), address);
            EXPECT_FALSE(focused->state().traversed);
            ASSERT_NE(focused->actionInterface(), nullptr);
            EXPECT_TRUE(focused->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

            // The focus drawn on the link, for people to look at.
            QDir().mkpath(QStringLiteral(ORMANDEL_ARTIFACT_DIR));
            EXPECT_TRUE(host.ViewOf(about)->Widget()->grab().save(
                QStringLiteral(ORMANDEL_ARTIFACT_DIR "/ormandel-about-link-focus-%1.png").arg(id)));

            Press("Return");
            EXPECT_TRUE(WaitUntil([&] { return desktop.opened.size() == 1; }));
            EXPECT_FALSE(about.Ended()) << "Enter on the link closed the box";
            EXPECT_TRUE(focused->state().traversed);
            Press("space");
            EXPECT_TRUE(WaitUntil([&] { return desktop.opened.size() == 2; }));
            // A screen reader's own press opens it too.
            focused->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            EXPECT_EQ(desktop.opened.size(), 3u);
            EXPECT_EQ(QApplication::focusWidget(), link);
            Press("Escape");
            EXPECT_TRUE(about.Ended());
        });
        about.DoModal();
        EXPECT_EQ(desktop.opened, std::vector<std::string>(3, kel::text::WideToUtf8(address)));
        EXPECT_TRUE(gui.journal.lines.empty()) << "a beep: the address did not open";
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

} // namespace
} // namespace ormandel::fakes

#include "qt_accessibility_tests.moc"
