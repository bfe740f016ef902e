#pragma once
// The program's windows on an X server of the test's own, keys pressed there
// with xdotool, and what a screen reader is told read through Qt's
// accessibility interfaces and the events that would reach the desktop's
// accessibility bus.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>

#include "ormandel/pages/general_page.h"
#include "ormandel/tests/pages_fixture.h"
#include "ormandel/tests/private_bus.h"
#include "ormandel/tests/settings_page_fixture.h"
#include "ormandel/updates/update_outcome.h"
#include "ormandel/view/accessible_relay.h"
#include "ormandel/view/qt_dialog_host.h"
#include "testing/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Xlib's macros that clash with the names of Qt and of the tests.
#undef None
#undef Bool
#undef Status
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Unsorted

namespace ormandel::fakes {

// The bound only guards against a hang: a wait ends as soon as it is done.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The X server, a session bus and the accessibility bus a screen reader
// listens on (named on the X root window, as a desktop session names it, so
// that Qt's bridge to it is on), and the application drawing on the server,
// for the whole test program.
class XApplication : public ::testing::Environment {
public:
    void SetUp() override {
        display = std::make_unique<kel::testing::VirtualDisplay>();
        ASSERT_FALSE(display->Name().empty()) << "Xvfb did not start";
        session = std::make_unique<PrivateBus>(dir, "session");
        accessibility = std::make_unique<PrivateBus>(dir, "a11y");
        ASSERT_FALSE(session->Address().empty() || accessibility->Address().empty()) << "dbus-daemon did not start";
        // Held open: the server forgets the root window's properties when its
        // last client goes.
        x_ = XOpenDisplay(display->Name().c_str());
        ASSERT_NE(x_, nullptr);
        const std::string& bus = accessibility->Address();
        XChangeProperty(x_, DefaultRootWindow(x_), XInternAtom(x_, "AT_SPI_BUS", False), XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bus.data()), static_cast<int>(bus.size()));
        XSync(x_, False);
        qputenv("DISPLAY", QByteArray::fromStdString(display->Name()));
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(session->Address()));
        app = std::make_unique<QApplication>(argc, argv);
        ASSERT_TRUE(WaitUntil([] { return QAccessible::isActive(); })) << "Qt's accessibility did not come on";
    }
    void TearDown() override {
        app.reset();
        if (x_) XCloseDisplay(x_);
        accessibility.reset();
        session.reset();
        display.reset();
    }
    static inline std::unique_ptr<kel::testing::VirtualDisplay> display;

private:
    kel::testing::ScratchDir dir {"ormandel-a11y"};
    std::unique_ptr<PrivateBus> session;
    std::unique_ptr<PrivateBus> accessibility;
    Display* x_ = nullptr;
    int argc = 1;
    char name[24] = "ormandel_a11y_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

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
inline void WhileModal(Dialog& dialog, std::function<void()> checks) {
    QTimer::singleShot(0, [&dialog, checks = std::move(checks)] {
        checks();
        if (!dialog.Ended()) dialog.EndDialog(IDCANCEL);
    });
}

// A key pressed on the X server, as the user presses it; Qt has had the
// chance to handle it when this returns.
inline void Press(const std::string& key) {
    ASSERT_EQ(XApplication::display->Key(key), 0) << key;
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The window takes the keyboard, as the desktop gives it a new window.
inline void Activate(QWidget* window) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([window] { return QApplication::activeWindow() == window && QApplication::focusWidget(); }))
        << "the window never had the keyboard";
}

inline void CollectFocused(QAccessibleInterface* object, std::vector<QAccessibleInterface*>& focused) {
    if (!object || !object->isValid()) return;
    if (object->state().focused) focused.push_back(object);
    for (int i = 0, n = object->childCount(); i < n; ++i) CollectFocused(object->child(i), focused);
}

// Every object of the application that reports the focus, as a screen
// reader walking its accessible tree finds them.
inline std::vector<QAccessibleInterface*> FocusedObjects() {
    std::vector<QAccessibleInterface*> focused;
    CollectFocused(QAccessible::queryAccessibleInterface(qApp), focused);
    return focused;
}

inline std::string Describe(QAccessibleInterface* object) {
    QObject* owner = object->object();
    return "role " + std::to_string(object->role()) + " \"" + object->text(QAccessible::Name).toStdString() + "\" (" +
           (owner ? owner->metaObject()->className() + std::string(" ") + owner->objectName().toStdString()
                  : std::string("an item")) +
           ")";
}

// Exactly one object reports the focus: the focus widget's, or for a tree
// with the focus its current row (the one the arrow keys move; the tree
// itself reports no focus). Answers that object.
inline QAccessibleInterface* ExpectOneFocus() {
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
inline std::set<QWidget*> TabStops(QWidget* window) {
    std::set<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) stops.insert(w);
    return stops;
}

// Tabs from the focus widget round the window until it has the focus again,
// checking the focus at every step; the widgets visited.
inline std::set<QWidget*> TabRound() {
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

// The offer of version 3.1 with its two addresses, over 3.0.
inline UpdateOutcome NewVersionOffer() {
    UpdateOutcome offer;
    offer.kind = UpdateOutcome::Kind::NewVersion;
    offer.version = "3.1";
    offer.notesUrl = "https://kelmoro.example.invalid/notes/3.1.html";
    offer.downloadUrl = "https://kelmoro.example.invalid/kelmoro-3.1.tar.gz";
    return offer;
}

// One event as the desktop's accessibility bus would get it.
struct ToldEvent {
    QAccessible::Event type;
    QObject* object;
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
    QString description;
    // For a state change: whether the tick changed.
    bool checkChanged = false;
    // The window of the object's widget then.
    const QWidget* window = nullptr;
    // The object's name on the accessibility bus.
    QAccessible::Id id = 0;
};

// Records what the program tells a screen reader, for as long as it lives.
class ToldEvents {
public:
    ToldEvents() {
        QAccessible::setActive(true);
        SetAccessibleSink([this](QAccessibleEvent* event) { Record(event); });
    }
    ~ToldEvents() { SetAccessibleSink({}); }
    std::vector<ToldEvent> events;

    std::vector<ToldEvent> Of(QAccessible::Event type) const {
        std::vector<ToldEvent> found;
        for (const ToldEvent& event : events)
            if (event.type == type) found.push_back(event);
        return found;
    }
    void Clear() { events.clear(); }

private:
    void Record(QAccessibleEvent* event) {
        QAccessibleInterface* told = event->accessibleInterface();
        ToldEvent record {event->type(),
                          event->object(),
                          told ? told->role() : QAccessible::NoRole,
                          told ? told->text(QAccessible::Name) : QString(),
                          told ? told->state() : QAccessible::State(),
                          told ? told->text(QAccessible::Description) : QString()};
        if (event->type() == QAccessible::StateChanged)
            record.checkChanged = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked;
        if (auto* widget = qobject_cast<QWidget*>(event->object())) record.window = widget->window();
        if (told) record.id = QAccessible::uniqueId(told);
        events.push_back(record);
    }
};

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

    // The main window in the language, active, with the page of the tree's
    // row at that position (0 settings, 1 advanced, 2 suggestions) shown.
    QWidget* ShowPage(bool persian, int page) {
        IniValues values;
        values.langId = persian ? "429" : "409";
        Start(SettingsIni(values), persian);
        QWidget* window = host.ViewOf(*dialog)->Widget();
        Activate(window);
        Control& pages = *dialog->GetDlgItem(ids::kPageTree);
        HTREEITEM item = pages.GetChildItem(pages.GetRootItem());
        for (int i = 0; i < page; ++i) item = pages.GetNextSiblingItem(item);
        pages.SelectItemFromUser(item, TVC_BYKEYBOARD);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return window;
    }
};

} // namespace ormandel::fakes
