// What a screen reader hears of the program, read through Qt's accessibility
// interfaces and the events that would reach the desktop's accessibility bus
// (the program's windows on an X server of the test's own, keys pressed with
// xdotool): the value of every drop-down list on arrival and on each change,
// the tick of every row of a list with boxes on arrival and on Space, the
// selected row of a tree on arrival, a caret in read-only multi-line boxes,
// a notification after a message box that is no object of the box, no focus
// on a window put away, the tray menu from the keyboard with a notification
// area (trayer) and without, and the toolkit's own texts in the interface's
// language.
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <set>

#include "ormandel/dialogs/about_dlg.h"
#include "ormandel/dialogs/jaws_warning_dlg.h"
#include "ormandel/dialogs/update_dlg.h"
#include "ormandel/resources/suggestion_page_ids.h"
#include "ormandel/resources/update_ids.h"
#include "ormandel/tests/a11y_fixture.h"
#include "ormandel/view/qt_services.h"
#include "ormandel/view/qt_translations.h"
#include "ormandel/view/qt_tray.h"
#include "testing/child_program.h"

namespace ormandel::fakes {
namespace {

class ScreenReaderTest : public AccessibilityTest {
protected:
    ToldEvents told;

    // Gives the widget the focus as Tab does and waits for it.
    void FocusOn(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([widget] { return QApplication::focusWidget() == widget; }));
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
};

QString TextOf(QAccessibleInterface* object) {
    QAccessibleTextInterface* text = object ? object->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QString();
}

TEST_F(ScreenReaderTest, EveryDropDownListSaysItsValueOnArrivalAndOnEveryChange) {
    for (bool persian : {false, true}) {
        int lists = 0;
        for (int page : {0, 1}) {
            SCOPED_TRACE(std::string(persian ? "Persian" : "English") + " page " + std::to_string(page));
            QWidget* window = ShowPage(persian, page);
            if (HasFatalFailure()) return;
            for (QComboBox* combo : window->findChildren<QComboBox*>()) {
                if (!combo->isVisible() || !combo->isEnabled() || combo->count() < 2) continue;
                ++lists;
                FocusOn(combo);
                QAccessibleInterface* box = ExpectOneFocus();
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->role(), QAccessible::ComboBox);
                EXPECT_FALSE(combo->currentText().isEmpty());
                EXPECT_EQ(TextOf(box), combo->currentText()) << "no value on arrival";

                const bool last = combo->currentIndex() == combo->count() - 1;
                told.Clear();
                Press(last ? "Up" : "Down");
                const QString now = combo->itemText(combo->currentIndex());
                ASSERT_TRUE(WaitUntil([&] { return !told.Of(QAccessible::Focus).empty(); }))
                    << "the change was not told";
                const std::vector<ToldEvent> focus = told.Of(QAccessible::Focus);
                ASSERT_EQ(focus.size(), 1u);
                EXPECT_EQ(focus[0].name, now);
                EXPECT_EQ(focus[0].role, QAccessible::ListItem);
                EXPECT_EQ(TextOf(QAccessible::queryAccessibleInterface(combo)), now);
                EXPECT_EQ(QApplication::focusWidget(), combo) << "the box lost the keyboard";
            }
        }
        EXPECT_GE(lists, 6);
        TearDown();
    }
}

TEST_F(ScreenReaderTest, ListRowsWithBoxesSayTheirTickOnArrivalAndWhenSpaceChangesIt) {
    for (bool persian : {false, true}) {
        SCOPED_TRACE(persian ? "Persian" : "English");
        ShowPage(persian, 1);
        if (HasFatalFailure()) return;
        for (int id : {ids::kPunctuationTree, ids::kDictionaryTree}) {
            SCOPED_TRACE(id);
            FocusOn(WidgetOf(&Tree(id)));
            QAccessibleInterface* row = ExpectOneFocus();
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->role(), QAccessible::CheckBox) << Describe(row);
            EXPECT_TRUE(row->state().checkable) << "nothing says the row can be ticked";
            Control& tree = Tree(id);
            const bool ticked = tree.GetCheck(tree.GetSelectedItem()) != FALSE;
            EXPECT_EQ(static_cast<bool>(row->state().checked), ticked);
            ASSERT_NE(row->actionInterface(), nullptr);
            EXPECT_TRUE(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));

            told.Clear();
            Press("space");
            auto ticks = [&] {
                std::vector<ToldEvent> found;
                for (const ToldEvent& event : told.Of(QAccessible::StateChanged))
                    if (event.checkChanged) found.push_back(event);
                return found;
            };
            ASSERT_TRUE(WaitUntil([&] { return !ticks().empty(); })) << "Space changed the tick without a word";
            ASSERT_EQ(ticks().size(), 1u);
            const ToldEvent change = ticks().front();
            EXPECT_EQ(change.role, QAccessible::CheckBox);
            EXPECT_EQ(static_cast<bool>(change.state.checked), !ticked);
            EXPECT_EQ(tree.GetCheck(tree.GetSelectedItem()) != FALSE, !ticked);
            if (id == ids::kPunctuationTree) {
                // The tick switched the punctuation mode to its custom choice:
                // a notification that comes into view after the tick, with
                // the box's label and its value, while the row keeps the focus.
                auto* mode = static_cast<QComboBox*>(WidgetOf(Advanced().GetDlgItem(ids::kPunctuationMode)));
                EXPECT_EQ(mode->currentIndex(), 3);
                ASSERT_TRUE(WaitUntil([&] { return !told.Of(QAccessible::ObjectShow).empty(); }))
                    << "the switch to the custom choice was not told";
                const std::vector<ToldEvent> shown = told.Of(QAccessible::ObjectShow);
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0].role, QAccessible::Notification);
                const QString label =
                    QString::fromStdWString(Advanced().GetDlgItem(ids::kPunctuationLabel)->GetWindowText()).remove('&');
                EXPECT_EQ(shown[0].name, label + QLatin1Char(' ') + mode->currentText());
                auto at = [&](QAccessible::Event type) {
                    return std::find_if(told.events.begin(), told.events.end(),
                                        [type](const ToldEvent& e) { return e.type == type; });
                };
                EXPECT_LT(at(QAccessible::StateChanged), at(QAccessible::ObjectShow)) << "said before the tick";
                EXPECT_EQ(QApplication::focusWidget(), WidgetOf(&tree));
                EXPECT_TRUE(told.Of(QAccessible::Focus).empty()) << "the focus moved to tell it";
            }
        }
        TearDown();
    }
}

TEST_F(ScreenReaderTest, ATreeNamesItsSelectedRowOnceOnArrival) {
    for (bool persian : {false, true}) {
        SCOPED_TRACE(persian ? "Persian" : "English");
        QWidget* window = ShowPage(persian, 1);
        if (HasFatalFailure()) return;
        struct {
            Control* tree;
            QAccessible::Role role;
        } trees[] = {{dialog->GetDlgItem(ids::kPageTree), QAccessible::TreeItem},
                     {&Tree(ids::kDictionaryTree), QAccessible::CheckBox}};
        for (const auto& t : trees) {
            QWidget* tree = WidgetOf(t.tree);
            // From the control before it in the Tab order, with Tab.
            QWidget* before = tree->previousInFocusChain();
            while (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible() || !before->isEnabled())
                before = before->previousInFocusChain();
            FocusOn(before);
            told.Clear();
            Press("Tab");
            ASSERT_TRUE(WaitUntil([tree] { return QApplication::focusWidget() == tree; }));
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            const std::vector<ToldEvent> focus = told.Of(QAccessible::Focus);
            ASSERT_EQ(focus.size(), 1u) << "the tree's arrival told more than one focus";
            EXPECT_EQ(focus[0].role, t.role);
            EXPECT_EQ(focus[0].name.toStdWString(), t.tree->GetItemText(t.tree->GetSelectedItem()));
            EXPECT_TRUE(focus[0].state.focused);
        }
        static_cast<void>(window);
        TearDown();
    }
}

// The caret's line in the box's text.
QString LineAtCaret(QAccessibleInterface* box) {
    QAccessibleTextInterface* text = box->textInterface();
    int start = 0, end = 0;
    return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
}

TEST_F(ScreenReaderTest, ReadOnlyMultiLineBoxesTakeACaretThatDownAndEndMove) {
    const UpdateOutcome offer = NewVersionOffer();
    CUpdateDlg update(ids::kUpdateEnglish, nullptr, offer, "3.0", &gui.urls, &gui.sounds);
    CAboutDlg about(ids::kAboutEnglish, nullptr, &gui.urls, &gui.sounds);
    about.SetThanks(L"First line of thanks.\r\nSecond line.\r\nThe last line of thanks.");
    const struct {
        Dialog* dialog;
        int box;
        const char* lastLine;
    } cases[] = {{&update, ids::kUpdateAddresses, "kelmoro-3.1.tar.gz"}, {&about, ids::kAboutThanks, "The last line"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        WhileModal(*c.dialog, [&] {
            Activate(host.ViewOf(*c.dialog)->Widget());
            if (HasFatalFailure()) return;
            auto* box = static_cast<QPlainTextEdit*>(WidgetOf(c.dialog->GetDlgItem(c.box)));
            FocusOn(box);
            QAccessibleInterface* text = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(text->textInterface(), nullptr);
            EXPECT_TRUE(text->state().readOnly);
            text->textInterface()->setCursorPosition(0);
            told.Clear();
            Press("Down");
            EXPECT_GT(text->textInterface()->cursorPosition(), 0) << "Down left the caret on the first line";
            Press("ctrl+End");
            EXPECT_EQ(text->textInterface()->cursorPosition(), text->textInterface()->characterCount());
            EXPECT_TRUE(LineAtCaret(text).contains(QString::fromUtf8(c.lastLine))) << LineAtCaret(text).toStdString();
            EXPECT_FALSE(told.Of(QAccessible::TextCaretMoved).empty()) << "the caret moved without a word";
            Press("Home");
            EXPECT_TRUE(text->state().readOnly);
            EXPECT_FALSE(box->toPlainText().isEmpty());
            Press("Escape");
        });
        c.dialog->DoModal();
    }
}

TEST_F(ScreenReaderTest, ADialogThatEscapeClosesMovesNoFocusInsideIt) {
    const UpdateOutcome offer = NewVersionOffer();
    CUpdateDlg update(ids::kUpdatePersian, nullptr, offer, "3.0", &gui.urls, &gui.sounds);
    CAboutDlg about(ids::kAboutEnglish, nullptr, &gui.urls, &gui.sounds);
    about.SetThanks(L"thanks");
    CJawsWarningDlg warning(ids::kWarningEnglish, nullptr);
    for (Dialog* dialog : std::vector<Dialog*> {&update, &about, &warning}) {
        SCOPED_TRACE(dialog->TemplateId());
        const QWidget* window = nullptr;
        WhileModal(*dialog, [&] {
            window = host.ViewOf(*dialog)->Widget();
            Activate(host.ViewOf(*dialog)->Widget());
            if (HasFatalFailure()) return;
            // The focus away from the last control: the one after the focus.
            Press("Tab");
            told.Clear();
            Press("Escape");
            EXPECT_TRUE(dialog->Ended());
        });
        dialog->DoModal();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        for (const ToldEvent& event : told.Of(QAccessible::Focus))
            EXPECT_NE(event.window, window) << "the focus moved to " << event.name.toStdString() << " while it closed";
    }
}

// Answers the next message box with Escape once it has the keyboard; what it
// said, or nothing while none came.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || answering_) return;
            answering_ = true;
            said = box->text();
            CollectIds(QAccessible::queryAccessibleInterface(box));
            box->activateWindow();
            if (WaitUntil([box] { return QApplication::activeWindow() == box; })) Press("Escape");
            answering_ = false;
        });
        poll_.start(20);
    }
    QString said;
    // The names on the bus of the box and all it holds, as a screen reader
    // walking the box learns them.
    std::set<QAccessible::Id> ids;

private:
    void CollectIds(QAccessibleInterface* object) {
        if (!object || !object->isValid()) return;
        ids.insert(QAccessible::uniqueId(object));
        for (int i = 0, n = object->childCount(); i < n; ++i) CollectIds(object->child(i));
    }
    QTimer poll_;
    bool answering_ = false;
};

TEST_F(ScreenReaderTest, AfterAMessageBoxTheFocusIsBackOnTheControlItCameFrom) {
    QtMessageBoxes boxes(host);
    MessageBoxes* before = GuiThread::Current().Boxes();
    GuiThread::Current().SetMessageBoxes(&boxes);
    mailer.result = 0;
    mailer.description = L"no way to the mail server";
    // An empty text's refusal, and a send that fails.
    for (const wchar_t* text : {L"", L"A suggestion"}) {
        SCOPED_TRACE(text[0] ? "failed send" : "empty text");
        ShowPage(false, 2);
        if (HasFatalFailure()) break;
        Item(Suggestion(), ids::kSuggestionText).SetTextFromUser(text);
        QWidget* send = WidgetOf(Suggestion().GetDlgItem(ids::kSend));
        FocusOn(send);
        BoxAnswerer answerer;
        told.Clear();
        Press("space");
        ASSERT_TRUE(WaitUntil([&] { return !answerer.said.isEmpty() && !QApplication::activeModalWidget(); }))
            << "no message box, or it stayed";
        // The desktop gives the window the keyboard back.
        send->window()->activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == send; }))
            << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        for (const ToldEvent& event : told.Of(QAccessible::Focus))
            EXPECT_TRUE(event.window != send->window() || event.object == send)
                << "the focus went to " << event.name.toStdString() << " on the way";
        EXPECT_EQ(QApplication::focusWidget(), send);
        TearDown();
    }
    GuiThread::Current().SetMessageBoxes(before);
}

// An object made after a message box is gone never goes by the name on the
// bus of one of the box's objects: a screen reader would take it for that
// object (the switch to the custom choice for the box's label, and unsaid).
TEST_F(ScreenReaderTest, AfterAMessageBoxTheSwitchToTheCustomChoiceIsANotificationOfItsOwn) {
    QtMessageBoxes boxes(host);
    MessageBoxes* before = GuiThread::Current().Boxes();
    GuiThread::Current().SetMessageBoxes(&boxes);
    QWidget* window = ShowPage(false, 1);
    ASSERT_FALSE(HasFatalFailure());
    // "Insert Dictionary" with no name: the box says so.
    Item(Advanced(), ids::kDictionaryName).SetTextFromUser(L"");
    FocusOn(WidgetOf(Advanced().GetDlgItem(ids::kInsertDictionary)));
    {
        BoxAnswerer answerer;
        Press("space");
        ASSERT_TRUE(WaitUntil([&] { return !answerer.said.isEmpty() && !QApplication::activeModalWidget(); }))
            << "no message box, or it stayed";
        ASSERT_FALSE(answerer.ids.empty());
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        window->activateWindow();
        FocusOn(WidgetOf(&Tree(ids::kPunctuationTree)));
        told.Clear();
        Press("space");
        ASSERT_TRUE(WaitUntil([&] { return !told.Of(QAccessible::ObjectShow).empty(); }))
            << "the switch to the custom choice was not told";
        const ToldEvent shown = told.Of(QAccessible::ObjectShow).front();
        EXPECT_EQ(shown.role, QAccessible::Notification);
        EXPECT_TRUE(shown.name.endsWith(QStringLiteral("Custom"))) << shown.name.toStdString();
        for (const ToldEvent& event : told.events)
            EXPECT_EQ(answerer.ids.count(event.id), 0u)
                << event.name.toStdString() << " (role " << event.role << ") goes by the name of an object of the box";
    }
    GuiThread::Current().SetMessageBoxes(before);
}

// OK and Cancel put the window away (hidden with a tray, minimized without):
// the desktop handing it the keyboard back as a box over it closes tells no
// focus, and minimized it keeps its name. Brought back, its focus is told.
TEST_F(ScreenReaderTest, AWindowPutAwayTellsNoFocusUntilItIsBackAndMinimizedKeepsItsName) {
    for (int how : {SW_HIDE, SW_MINIMIZE}) {
        SCOPED_TRACE(how == SW_HIDE ? "hidden" : "minimized");
        QWidget* window = ShowPage(true, 0);
        if (HasFatalFailure()) return;
        const QString title = window->windowTitle();
        ASSERT_FALSE(title.isEmpty());
        {
            // A box over the window has the keyboard.
            QMessageBox box(QMessageBox::NoIcon, title, QStringLiteral("box"), QMessageBox::Ok, window);
            box.show();
            Activate(&box);
            if (HasFatalFailure()) return;
            dialog->ShowWindow(how);
            told.Clear();
            box.hide();
            QApplication::setActiveWindow(window);
        }
        ASSERT_TRUE(WaitUntil([&] { return how == SW_HIDE ? !window->isVisible() : window->isMinimized(); }));
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        for (const ToldEvent& event : told.Of(QAccessible::Focus))
            EXPECT_NE(event.window, window) << "the focus was told on " << event.name.toStdString();
        if (how == SW_MINIMIZE) {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(window)->text(QAccessible::Name), title);
        }
        // Brought back (from the tray menu, or restored by the desktop) and
        // given the keyboard again, its focus is told.
        QApplication::setActiveWindow(nullptr);
        told.Clear();
        if (how == SW_HIDE) {
            dialog->SendMessage(WM_COMMAND, ids::kTrayOpen, 0);
            ASSERT_TRUE(WaitUntil([window] { return window->isVisible(); }));
        } else {
            window->showNormal();
        }
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(WaitUntil([&] {
            for (const ToldEvent& event : told.Of(QAccessible::Focus))
                if (event.window == window) return true;
            return false;
        })) << "the focus was not told on the window brought back";
        TearDown();
    }
}

TEST_F(ScreenReaderTest, WithoutANotificationAreaTheTrayMenuOpensOnTheWindowFromTheKeyboard) {
    QtTray tray; // the test's X server has no notification area
    ASSERT_FALSE(tray.Available());
    trayInUse = &tray;
    for (const char* key : {"shift+F10", "Menu"}) {
        SCOPED_TRACE(key);
        QWidget* window = ShowPage(false, 0);
        if (HasFatalFailure()) return;
        gui.journal.Clear();
        Press(key);
        ASSERT_TRUE(WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }))
            << "no menu opened";
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList items;
        QAction* autoStart = nullptr;
        for (QAction* action : menu->actions()) {
            items << action->text();
            if (action->text() == QStringLiteral("Automatically Start Ormandel")) autoStart = action;
        }
        EXPECT_TRUE(items.contains(QStringLiteral("&About Kelmoro..."))) << items.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(items.contains(QStringLiteral("Update Kelmoro...")));
        // The start at logon is a toggle that says it is off.
        ASSERT_NE(autoStart, nullptr);
        EXPECT_TRUE(autoStart->isCheckable());
        EXPECT_FALSE(autoStart->isChecked());
        QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(autoStart);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->role(), QAccessible::CheckBox);
        EXPECT_TRUE(toggle->state().checkable);
        EXPECT_FALSE(toggle->state().checked);
        // Its place in the menu, without which a screen reader takes its
        // focus for a dead object's and says nothing.
        QAccessibleInterface* inMenu = QAccessible::queryAccessibleInterface(menu);
        EXPECT_EQ(toggle->parent(), inMenu);
        EXPECT_EQ(inMenu->indexOfChild(toggle), menu->actions().indexOf(autoStart));
        EXPECT_EQ(inMenu->child(inMenu->indexOfChild(toggle)), toggle);
        ASSERT_EQ(inMenu->childCount(), menu->actions().size());
        for (int i = 0; i < inMenu->childCount(); ++i) {
            QAccessibleInterface* item = inMenu->child(i);
            ASSERT_NE(item, nullptr) << i;
            EXPECT_EQ(inMenu->indexOfChild(item), i);
            const QAction* action = menu->actions().at(i);
            if (!action->isSeparator() && !action->isCheckable()) {
                EXPECT_EQ(item->role(), QAccessible::MenuItem) << i;
                EXPECT_EQ(item->text(QAccessible::Name), QString(action->text()).remove('&'));
            }
        }
        // Opened on its first item, which a screen reader names: the first
        // Down goes on to the start at logon, told as the focus.
        EXPECT_EQ(menu->activeAction(), menu->actions().value(0));
        told.Clear();
        Press("Down");
        EXPECT_EQ(menu->activeAction(), autoStart);
        ASSERT_TRUE(WaitUntil([&] { return !told.Of(QAccessible::Focus).empty(); })) << "Down was not told";
        const ToldEvent arrival = told.Of(QAccessible::Focus).back();
        EXPECT_EQ(arrival.role, QAccessible::CheckBox);
        EXPECT_EQ(arrival.name, QStringLiteral("Automatically Start Ormandel"));
        EXPECT_TRUE(arrival.state.focused && !arrival.state.checked);
        // About, reached with the arrows.
        const QString about = QStringLiteral("&About Kelmoro...");
        for (int i = 0; i < 8 && !(menu->activeAction() && menu->activeAction()->text() == about); ++i) Press("Down");
        ASSERT_TRUE(menu->activeAction() && menu->activeAction()->text() == about);
        Press("Return");
        EXPECT_TRUE(WaitUntil([&] {
            GuiThread::Current().DispatchPending();
            return !gui.journal.lines.empty();
        }));
        EXPECT_EQ(gui.journal.lines, std::vector<std::wstring> {L"about 205 1033"});
        // OK leaves the window where Alt+Tab finds it.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(ids::kCancel, BN_CLICKED), 0);
        EXPECT_TRUE(WaitUntil([window] { return window->isMinimized(); })) << "Cancel hid the window";
        EXPECT_TRUE(dialog->GetStyle() & WS_VISIBLE);
        TearDown();
    }
    trayInUse = nullptr;
}

// A notification area on the test's X server (trayer owns the tray's
// selection), for as long as it lives.
class NotificationArea {
public:
    NotificationArea()
        : trayer_(TRAYER_PROGRAM, {"--edge", "top", "--align", "right", "--expand", "false", "--width", "5"},
                  {{"DISPLAY", XApplication::display->Name()}}) {}
    bool Started() const { return trayer_.Started(); }

private:
    kel::testing::ChildProgram trayer_;
};

TEST_F(ScreenReaderTest, WithANotificationAreaTheKeysOfAContextMenuOpenTheTrayMenuAndRunEachOfItsCommands) {
    NotificationArea area;
    ASSERT_TRUE(area.Started());
    QtTray tray;
    // The dialog goes before the tray it was given, also after a failure.
    struct EndFirst {
        std::function<void()> end;
        ~EndFirst() { end(); }
    } endFirst {[this] {
        TearDown();
        trayInUse = nullptr;
    }};
    ASSERT_TRUE(WaitUntil([&tray] { return tray.Available(); })) << "trayer took no tray";
    trayInUse = &tray;
    ShowPage(false, 0);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* window = host.ViewOf(*dialog)->Widget();
    // The icon is in the tray: OK and Cancel hide the window, Exit is gone.
    ASSERT_TRUE(WaitUntil([this] { return !(dialog->GetDlgItem(ids::kExit)->GetStyle() & WS_VISIBLE); }))
        << "the window does not see the tray";
    // Opens the menu with the key, walks to the item with Down and presses
    // Return on it.
    auto choose = [&](const char* key, const QString& item) {
        Activate(window);
        Press(key);
        ASSERT_TRUE(WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }))
            << "no menu opened";
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (int i = 0; i < 8 && !(menu->activeAction() && menu->activeAction()->text() == item); ++i) Press("Down");
        ASSERT_TRUE(menu->activeAction() && menu->activeAction()->text() == item) << item.toStdString();
        Press("Return");
        ASSERT_TRUE(WaitUntil([] { return !QApplication::activePopupWidget(); }));
        for (int i = 0; i < 5; ++i) GuiThread::Current().DispatchPending();
    };
    const struct {
        const char* key;
        const char* item;
        std::vector<std::wstring> journal;
    } commands[] = {
        {"shift+F10", "&About Kelmoro...", {L"about 205 1033"}},
        {"Menu", "Update Kelmoro...", {L"updater check"}},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        gui.journal.Clear();
        choose(c.key, QString::fromUtf8(c.item));
        if (HasFatalFailure()) break;
        EXPECT_TRUE(WaitUntil([&] {
            GuiThread::Current().DispatchPending();
            return !gui.journal.lines.empty();
        }));
        EXPECT_EQ(gui.journal.lines, c.journal);
    }
    // The start at logon, switched on and then off.
    for (bool on : {true, false}) {
        choose(on ? "Menu" : "shift+F10", QStringLiteral("Automatically Start Ormandel"));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(WaitUntil([&] {
            GuiThread::Current().DispatchPending();
            return dialog->AutoStartFlag() == on;
        })) << on;
    }
    // Exit ends the program, as the tray's own menu does.
    choose("Menu", QStringLiteral("E&xit"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WaitUntil([&] {
        GuiThread::Current().DispatchPending();
        return dialog->Ended();
    })) << "Exit did not end the program";
}

TEST(QtTranslationsTest, TheToolkitsButtonsSpeakTheInterfacesLanguage) {
    QtTranslations translations;
    const struct {
        bool persian;
        const char* yes;
        const char* no;
        const char* cancel;
        const char* ok;
    } cases[] = {{true, "&\u0628\u0644\u0647", "&\u0646\u0647", "\u0627\u0646\u0635\u0631\u0627\u0641",
                  "\u062A\u0623\u06CC\u06CC\u062F"},
                 {false, "&Yes", "&No", "Cancel", "OK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.persian);
        ASSERT_TRUE(translations.Use(c.persian)) << QtTranslations::CatalogueFile().toStdString();
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.yes));
        EXPECT_EQ(box.button(QMessageBox::No)->text(), QString::fromUtf8(c.no));
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8(c.ok));
    }
}

} // namespace
} // namespace ormandel::fakes
