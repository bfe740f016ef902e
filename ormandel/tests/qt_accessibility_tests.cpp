// What a screen reader is told, read through Qt's accessibility interfaces
// (what its AT-SPI bridge hands on) with the program's windows on an X server
// of the test's own and keys pressed there with xdotool: tabbing through the
// main window and its pages, exactly one object reports the focus at every
// step, the focus widget's; a text box reached by Tab or Shift+Tab is told
// focused before anything of its caret and leaves its selection unheard; a
// one-line box's attribute runs hold every character; the update dialog opens on its Close button; the
// About box's address is reached by Tab and opened by Enter and by Space
// through the desktop's URL handler, which the test replaces
// (build/artifacts/ormandel-about-link-focus-*.png shows the focus on it).
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QUrl>

#include "ormandel/dialogs/about_dlg.h"
#include "ormandel/dialogs/update_dlg.h"
#include "ormandel/resources/update_ids.h"
#include "ormandel/tests/a11y_fixture.h"
#include "ormandel/view/qt_services.h"
#include "platform/text/utf.h"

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

const auto* const kXApplication = ::testing::AddGlobalTestEnvironment(new XApplication);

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

TEST_F(AccessibilityTest, ATextBoxReachedByTabOrShiftTabIsToldFocusedBeforeAnythingOfItsCaret) {
    Start(SettingsIni(IniValues {}), false);
    Activate(host.ViewOf(*dialog)->Widget());
    if (HasFatalFailure()) return;
    Control& pages = *dialog->GetDlgItem(ids::kPageTree);
    pages.SelectItemFromUser(pages.GetNextSiblingItem(pages.GetChildItem(pages.GetRootItem())), TVC_BYKEYBOARD);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QWidget* box = WidgetOf(Advanced().GetDlgItem(ids::kDictionaryName));
    const struct {
        int from;
        const char* key;
        const wchar_t* text;
    } cases[] = {{ids::kInsertDictionary, "shift+Tab", L""},
                 {ids::kDictionaryTree, "Tab", L""},
                 {ids::kInsertDictionary, "shift+Tab", L"lexicon"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.text[0] ? " onto a name" : " onto an empty box"));
        Item(Advanced(), ids::kDictionaryName).SetTextFromUser(c.text);
        QWidget* from = WidgetOf(Advanced().GetDlgItem(c.from));
        from->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([from] { return QApplication::focusWidget() == from; }));
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        ToldEvents told;
        Press(c.key);
        ASSERT_TRUE(WaitUntil([box] { return QApplication::focusWidget() == box; }));
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        std::vector<QAccessible::Event> ofBox;
        for (const ToldEvent& event : told.events)
            if (event.object == box) ofBox.push_back(event.type);
        ASSERT_FALSE(ofBox.empty()) << "the box's focus was not told";
        EXPECT_EQ(ofBox.front(), QAccessible::Focus) << "told " << std::hex << ofBox.front() << " first";
        EXPECT_EQ(told.Of(QAccessible::Focus).size(), 1u);
        // What the caret does after the focus is told as it happens.
        told.Clear();
        Press("End");
        Press("a");
        EXPECT_FALSE(told.Of(QAccessible::TextCaretMoved).empty()) << "typing moved the caret without a word";
    }
    // Leaving a box drops its selection unheard: the reader is elsewhere.
    Item(Advanced(), ids::kDictionaryName).SetTextFromUser(L"lexicon");
    QWidget* insert = WidgetOf(Advanced().GetDlgItem(ids::kInsertDictionary));
    insert->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitUntil([insert] { return QApplication::focusWidget() == insert; }));
    Press("shift+Tab");
    auto* edit = qobject_cast<QLineEdit*>(box);
    ASSERT_TRUE(WaitUntil([edit] { return QApplication::focusWidget() == edit && edit->hasSelectedText(); }));
    ToldEvents told;
    Press("Tab");
    ASSERT_TRUE(WaitUntil([edit] { return QApplication::focusWidget() != edit && !edit->hasSelectedText(); }));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    for (const ToldEvent& event : told.Of(QAccessible::TextSelectionChanged))
        EXPECT_NE(event.object, box) << "the box's selection was told after it lost the focus";
}

// Orca reads a box's text run by run of its text attributes: each character
// must lie in a run that holds it, or the reader drops it. Each character's
// place lies between the caret's places around it.
TEST_F(AccessibilityTest, AOneLineBoxsTextAttributeRunsHoldEveryCharacter) {
    for (bool persian : {false, true}) {
        SCOPED_TRACE(persian ? "Persian" : "English");
        ShowPage(persian, 1);
        if (HasFatalFailure()) return;
        QWidget* box = WidgetOf(Advanced().GetDlgItem(ids::kDictionaryName));
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), QAccessible::EditableText);
        EXPECT_EQ(
            told->text(QAccessible::Name),
            QString::fromStdWString(Advanced().GetDlgItem(ids::kDictionaryNameLabel)->GetWindowText()).remove('&'));
        QAccessibleTextInterface* text = told->textInterface();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(told->editableTextInterface(), nullptr);
        for (const wchar_t* name : {L"mydict", L"dict2", L"x", L"\u0648\u0627\u0698\u0647 \u0647\u0627"}) {
            SCOPED_TRACE(kel::text::WideToUtf8(name));
            Item(Advanced(), ids::kDictionaryName).SetTextFromUser(name);
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            const QString expected = QString::fromWCharArray(name);
            EXPECT_EQ(told->text(QAccessible::Value), expected);
            ASSERT_EQ(text->characterCount(), expected.size());
            EXPECT_EQ(text->text(0, text->characterCount()), expected);
            for (int offset = 0; offset < expected.size(); ++offset) {
                int start = -1, end = -1;
                text->attributes(offset, &start, &end);
                EXPECT_TRUE(start <= offset && offset < end) << offset << " lies in the run " << start << "-" << end;
                EXPECT_TRUE(text->text(start, end).contains(expected.at(offset)));
            }
            // Each character lies between the caret's places before and
            // after it, as the box itself puts the caret.
            auto* edit = static_cast<QLineEdit*>(box);
            std::vector<QPoint> carets;
            for (int position = 0; position <= expected.size(); ++position) {
                edit->setCursorPosition(position);
                const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
                carets.push_back(edit->mapToGlobal(QPoint(caret.x() + caret.width() / 2, caret.center().y())));
            }
            edit->setCursorPosition(0);
            for (int offset = 0; offset < expected.size(); ++offset) {
                const QRect place = text->characterRect(offset);
                const int left = std::min(carets[offset].x(), carets[offset + 1].x());
                const int right = std::max(carets[offset].x(), carets[offset + 1].x());
                EXPECT_LE(std::abs(place.left() - left), 1) << offset;
                EXPECT_LE(std::abs(place.left() + place.width() - right), 1) << offset;
                EXPECT_EQ(text->offsetAtPoint(carets[offset]), offset);
            }
            // The whole text selected is one selection over all of it.
            text->setSelection(0, 0, text->characterCount());
            int start = -1, end = -1;
            ASSERT_EQ(text->selectionCount(), 1);
            text->selection(0, &start, &end);
            EXPECT_EQ(text->text(start, end), expected);
            text->removeSelection(0);
            EXPECT_EQ(text->selectionCount(), 0);
        }
        TearDown();
    }
}

TEST_F(AccessibilityTest, TheUpdateDialogOpensOnItsCloseButton) {
    const UpdateOutcome offer = NewVersionOffer();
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
