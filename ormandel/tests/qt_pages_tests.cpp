// The advanced and suggestion pages under Qt's offscreen platform: a click
// on a mark's box ticks it once and switches the mode, Enter on "Send" sends
// once, and both pages are drawn in both languages
// (build/artifacts/ormandel-*-page-*.png, for people to look at).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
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
