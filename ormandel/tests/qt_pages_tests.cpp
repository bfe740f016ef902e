// The advanced and suggestion pages under Qt's offscreen platform: a click
// on a mark's box ticks it once and switches the mode, Enter on "Send" sends
// once, and both pages are drawn in both languages
// (build/artifacts/ormandel-*-page-*.png, for people to look at).
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>

#include "ormandel/tests/pages_fixture.h"
#include "ormandel/view/qt_dialog_host.h"

// Fontconfig keeps a little memory for the life of the process; that is no
// leak of ours when the leak checker of the sanitizer build looks.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace ormandel::fakes {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "ormandel_qt_pages_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class QtPagesTest : public PagesTest {
protected:
    void TearDown() override {
        dialog.reset();
        Settle();
    }
    void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    QWidget* WidgetOf(Dialog& page, int id) { return host.WidgetOf(page.GetDlgItem(id)); }
    // The row a screen reader is told has the focus.
    static QAccessibleInterface* FocusedRow(QWidget* tree) {
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(tree);
        for (int i = 0; view && i < view->childCount(); ++i)
            if (QAccessibleInterface* row = view->child(i); row && row->state().focused) return row;
        return nullptr;
    }
    void ShowPage(LPARAM data) {
        Control& tree = *dialog->GetDlgItem(ids::kPageTree);
        HTREEITEM root = tree.GetRootItem();
        for (HTREEITEM item = tree.GetChildItem(root); item != TVI_ROOT; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemData(item) == data) tree.SelectItemFromUser(item, TVC_BYMOUSE);
        Settle();
    }

    // The application before the host, which follows its focus.
    QApplication& app = App();
    QtDialogHost host;
};

TEST_F(QtPagesTest, AClickOnAMarksBoxTicksItOnceAndChoosesCustom) {
    StartIn(false);
    ShowPage(1);
    auto* view = qobject_cast<QTreeWidget*>(WidgetOf(Advanced(), ids::kPunctuationTree));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->topLevelItemCount(), 4);
    QTreeWidgetItem* period = view->topLevelItem(2);
    EXPECT_EQ(period->text(0), QStringLiteral("period"));
    EXPECT_EQ(period->checkState(0), Qt::Unchecked);
    QRect rect = view->visualItemRect(period);
    int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    QPoint onBox(rect.left() + margin + view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) / 2,
                 rect.center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onBox);
    Settle();
    EXPECT_EQ(period->checkState(0), Qt::Checked);
    EXPECT_EQ(dialog->Settings().punctuationsRead[0], 1u);
    EXPECT_EQ(qobject_cast<QComboBox*>(WidgetOf(Advanced(), ids::kPunctuationMode))->currentIndex(), 3);
}

TEST_F(QtPagesTest, EnterOnSendSendsOnce) {
    StartIn(false);
    ShowPage(2);
    auto* text = qobject_cast<QPlainTextEdit*>(WidgetOf(Suggestion(), ids::kSuggestionText));
    ASSERT_NE(text, nullptr);
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("hello"));
    QTest::keyClick(text, Qt::Key_Return); // a new line in the text
    EXPECT_TRUE(mailer.texts.empty());
    QWidget* send = WidgetOf(Suggestion(), ids::kSend);
    send->setFocus();
    Settle();
    QTest::keyClick(send, Qt::Key_Return);
    Settle();
    ASSERT_EQ(mailer.texts.size(), 1u);
    EXPECT_EQ(mailer.texts[0], L"hello\n\r\n---\r\n");
    EXPECT_EQ(Boxes(), std::vector<std::wstring> {L"Suggestion was send successfully"});
}

// What a screen reader is told, through Qt's accessibility interfaces (the
// same that its AT-SPI bridge reads): the page tree has a name, the boxes of
// the trees are checkable, the focused row of the dictionary tree is the
// focused one, and Enter in the punctuation list presses OK.
TEST_F(QtPagesTest, ScreenReadersHearTheTreesAndEnterPressesOk) {
    StartIn(false);
    ShowPage(1);
    QWidget* window = host.ViewOf(*dialog)->Widget();
    window->show();
    QApplication::setActiveWindow(window);
    Settle();

    QWidget* pageTree = host.WidgetOf(dialog->GetDlgItem(ids::kPageTree));
    QAccessibleInterface* pages = QAccessible::queryAccessibleInterface(pageTree);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->text(QAccessible::Name), QStringLiteral("Pages"));

    auto* dictionaries = qobject_cast<QTreeWidget*>(WidgetOf(Advanced(), ids::kDictionaryTree));
    ASSERT_NE(dictionaries, nullptr);
    dictionaries->setFocus(Qt::TabFocusReason);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), dictionaries);
    QAccessibleInterface* focused = FocusedRow(dictionaries);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("Slangy Words"));
    EXPECT_TRUE(focused->state().checkable);
    EXPECT_FALSE(focused->state().checked);
    QTest::keyClick(dictionaries, Qt::Key_Down);
    Settle();
    focused = FocusedRow(dictionaries);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("Arabic Words"));
    EXPECT_TRUE(focused->state().checkable);

    auto* marks = qobject_cast<QTreeWidget*>(WidgetOf(Advanced(), ids::kPunctuationTree));
    ASSERT_NE(marks, nullptr);
    marks->setFocus(Qt::TabFocusReason);
    Settle();
    QAccessibleInterface* markRow = FocusedRow(marks);
    ASSERT_NE(markRow, nullptr);
    EXPECT_TRUE(markRow->state().checkable);
    EXPECT_EQ(markRow->state().checked,
              Tree(ids::kPunctuationTree).GetCheck(Tree(ids::kPunctuationTree).GetSelectedItem()) != FALSE);

    // Enter in the list presses the main window's OK, which saves and hides it.
    dialog->SendMessage(kPageNotice, kNoticeChanged, 0);
    QTest::keyClick(marks, Qt::Key_Return);
    Settle();
    // Without a notification area OK minimizes the window.
    EXPECT_TRUE(dialog->IsIconic());
    EXPECT_FALSE(dialog->IsDirty());
}

// In the Persian window every edit box writes right to left from the right
// edge, whatever its first letter.
TEST_F(QtPagesTest, PersianTextIsRightAlignedInThePersianEditBoxes) {
    StartIn(true);
    ShowPage(2);
    auto* text = qobject_cast<QPlainTextEdit*>(WidgetOf(Suggestion(), ids::kSuggestionText));
    ASSERT_NE(text, nullptr);
    for (const QString& typed :
         {QStringLiteral("\u0633\u0644\u0627\u0645"), QStringLiteral("Kelmoro \u0633\u0644\u0627\u0645")}) {
        text->setPlainText(typed);
        Settle();
        EXPECT_EQ(text->document()->firstBlock().textDirection(), Qt::RightToLeft) << typed.toStdString();
        // The line reaches the right edge.
        int rightmost = 0;
        for (int position = 0; position <= typed.size(); ++position) {
            QTextCursor cursor(text->document());
            cursor.setPosition(position);
            rightmost = std::max(rightmost, text->cursorRect(cursor).x());
        }
        EXPECT_GT(rightmost, text->viewport()->width() - 12) << typed.toStdString();
    }
    ShowPage(1);
    auto* name = qobject_cast<QLineEdit*>(WidgetOf(Advanced(), ids::kDictionaryName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(QStyle::visualAlignment(name->layoutDirection(), name->alignment()) & (Qt::AlignLeft | Qt::AlignRight),
              Qt::AlignRight);
}

TEST_F(QtPagesTest, BothPagesAreDrawnInBothLanguages) {
    QDir().mkpath(QStringLiteral(ORMANDEL_ARTIFACT_DIR));
    dir.Write("Kelmoro/ExpertDictionaryList.xml",
              "<root><Dictionary FilePath=\"m.dict\" IsActive=\"true\">Medical</Dictionary></root>");
    for (bool persian : {false, true}) {
        StartIn(persian);
        for (LPARAM page : {1, 2}) {
            ShowPage(page);
            QWidget* window = host.ViewOf(*dialog)->Widget();
            QImage image = window->grab().toImage();
            EXPECT_EQ(image.size(), window->size());
            QString path = QStringLiteral(ORMANDEL_ARTIFACT_DIR "/ormandel-%1-page-%2.png")
                               .arg(page == 1 ? "advanced" : "suggestion", persian ? "persian" : "english");
            EXPECT_TRUE(image.save(path)) << path.toStdString();
        }
        TearDown();
    }
}

} // namespace
} // namespace ormandel::fakes
