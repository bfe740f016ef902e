// The Qt view under the offscreen platform: every template builds, the
// Persian main dialog is mirrored, Escape closes nothing, a click ticks a box
// once, labels name their controls, and the main window is drawn in both
// languages (build/artifacts/ormandel-main-*.png, for people to look at).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include "ormandel/tests/main_dialog_fixture.h"
#include "ormandel/tests/qt_fixture.h"

// Fontconfig keeps a little memory for the life of the process; that is no
// leak of ours when the leak checker of the sanitizer build looks.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace ormandel::fakes {
namespace {

using K = ControlKind;

const char* WidgetClassOf(const ControlTemplate& c) {
    switch (c.kind) {
    case K::Label:
    case K::Icon: return "QLabel";
    case K::Frame: return "QWidget";
    case K::GroupBox: return "QGroupBox";
    case K::PushButton: return "QPushButton";
    case K::CheckBox: return "QCheckBox";
    case K::DropList: return "QComboBox";
    case K::Edit: return c.flags & kMultiLine ? "QPlainTextEdit" : "QLineEdit";
    case K::RichEdit: return "QPlainTextEdit";
    case K::Trackbar: return "QSlider";
    case K::Tree: return "QTreeWidget";
    case K::Separator: return "QFrame";
    }
    return "";
}

const DialogTemplate kHolder = {.id = 9100,
                                .caption = L"Holder",
                                .width = 420,
                                .height = 230,
                                .controls = {{1002, K::Frame, L"Static", {10, 10, 400, 210}}}};

const DialogTemplate kBoxes = {
    .id = 9101,
    .caption = L"Boxes",
    .width = 200,
    .height = 120,
    .controls = {{-1, K::Label, L"&Name:", {4, 4, 40, 10}},
                 {10, K::DropList, L"", {50, 4, 100, 50}, kNoFlags, {L"one", L"two"}},
                 {11, K::CheckBox, L"&Tick", {4, 20, 80, 10}},
                 {12, K::Trackbar, L"", {4, 34, 120, 15}, kTicksBoth},
                 {13, K::Tree, L"", {4, 52, 150, 60}}},
};

class ClickDialog : public Dialog {
public:
    ClickDialog(Journal& journal) : Dialog(kBoxes, nullptr), journal_(journal) {}

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        journal_.Add(L"command " + std::to_wstring(LOWORD(wParam)));
        return Dialog::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        journal_.Add(L"notify " + std::to_wstring(static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->code)));
        return Dialog::OnNotify(wParam, lParam, result);
    }

private:
    Journal& journal_;
};

using QtViewTest = QtTestOf<MainDialogTest>;

TEST_F(QtViewTest, EveryTemplateBuildsWithItsControls) {
    Dialog holder(kHolder, nullptr);
    ASSERT_TRUE(holder.Create());
    for (const DialogTemplate* source : AllTemplates()) {
        SCOPED_TRACE(source->id);
        Window* parent = source->kind == DialogKind::Child ? holder.GetDlgItem(1002) : nullptr;
        Dialog dialog(*source, parent);
        ASSERT_TRUE(dialog.Create());
        DialogView* view = host.ViewOf(dialog);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Widget()->isWindow(), source->kind == DialogKind::Popup);
        for (const ControlTemplate& c : source->controls) {
            if (c.id < 0) continue;
            QWidget* widget = WidgetOf(dialog, c.id);
            ASSERT_NE(widget, nullptr) << c.id;
            EXPECT_STREQ(widget->metaObject()->className(), WidgetClassOf(c)) << c.id;
        }
        dialog.DestroyWindow();
    }
}

TEST_F(QtViewTest, TheMainDialogsControlsAreWhatItsLogicUses) {
    for (int main : {ids::kMainEnglish, ids::kMainPersian}) {
        SCOPED_TRACE(main);
        Start(VoicesIni(main == ids::kMainPersian ? "429" : "409"), main);
        EXPECT_TRUE(qobject_cast<QTreeWidget*>(WidgetOf(*dialog, ids::kPageTree)));
        for (int button : {ids::kOk, ids::kCancel, ids::kSwitchLanguage})
            EXPECT_TRUE(qobject_cast<QPushButton*>(WidgetOf(*dialog, button))) << button;
        // The pages sit in the frame.
        QWidget* frame = WidgetOf(*dialog, ids::kPageFrame);
        QWidget* page = host.ViewOf(*dialog->GetSettingsPage())->Widget();
        EXPECT_EQ(page->parentWidget(), frame);
        EXPECT_EQ(page->geometry().topLeft(), QPoint(0, 0));
        auto* tree = qobject_cast<QTreeWidget*>(WidgetOf(*dialog, ids::kPageTree));
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
        // The first page's row is selected; it is current (the row a screen
        // reader is told has the focus) only while the tree has the focus.
        QTreeWidgetItem* first = tree->topLevelItem(0)->child(0);
        EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*> {first});
        EXPECT_EQ(tree->currentItem(), nullptr);
        QWidget* window = host.ViewOf(*dialog)->Widget();
        Settle();
        QApplication::setActiveWindow(window);
        tree->setFocus();
        Settle();
        ASSERT_TRUE(tree->hasFocus());
        EXPECT_EQ(tree->currentItem(), first);
        EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*> {first});
        TearDown();
    }
}

TEST_F(QtViewTest, ThePersianMainDialogIsMirrored) {
    Start(VoicesIni("429"), ids::kMainPersian);
    DialogView* view = host.ViewOf(*dialog);
    const DialogUnits& units = view->Units();
    EXPECT_EQ(view->Widget()->layoutDirection(), Qt::RightToLeft);
    QWidget* tree = WidgetOf(*dialog, ids::kPageTree);
    // x 432 of 560, 112 wide: mirrored, the tree's left edge is at 16.
    EXPECT_EQ(tree->geometry(), QRect(units.X(16), units.Y(14), units.X(112), units.Y(206)));
    EXPECT_LT(tree->x(), WidgetOf(*dialog, ids::kPageFrame)->x());
    EXPECT_GT(WidgetOf(*dialog, ids::kOk)->x(), view->Widget()->width() / 2);
    TearDown();

    Start(VoicesIni(), ids::kMainEnglish);
    view = host.ViewOf(*dialog);
    EXPECT_EQ(view->Widget()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(WidgetOf(*dialog, ids::kPageTree)->x(), view->Units().X(6));
}

TEST_F(QtViewTest, EscapeClosesNothingAndTheCloseBoxHides) {
    Start(VoicesIni());
    QWidget* window = host.ViewOf(*dialog)->Widget();
    Settle();
    ASSERT_TRUE(window->isVisible());
    for (QWidget* target : {WidgetOf(*dialog, ids::kPageTree), WidgetOf(*dialog, ids::kCancel), window}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        Settle();
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(dialog->Ended());
    }
    window->close();
    Settle();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(dialog->Ended());
    EXPECT_TRUE(gui.boxes.shown.empty());
}

TEST_F(QtViewTest, OneClickTicksABoxOnce) {
    ClickDialog boxes(gui.journal);
    ASSERT_TRUE(boxes.Create());
    boxes.ShowWindow(SW_SHOWNORMAL);
    Settle();
    gui.journal.Clear();

    auto* check = qobject_cast<QCheckBox*>(WidgetOf(boxes, 11));
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(boxes.GetDlgItem(11)->GetCheck(), BST_CHECKED);
    EXPECT_TRUE(check->isChecked());
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_EQ(boxes.GetDlgItem(11)->GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(gui.journal.lines, (std::vector<std::wstring> {L"command 11", L"command 11"}));

    Control& tree = *boxes.GetDlgItem(13);
    tree.ModifyStyle(0, TVS_CHECKBOXES);
    HTREEITEM row = tree.InsertItem(L"row", 0, 0);
    auto* view = qobject_cast<QTreeWidget*>(WidgetOf(boxes, 13));
    Settle();
    QTreeWidgetItem* item = view->topLevelItem(0);
    ASSERT_NE(item, nullptr);
    QRect rect = view->visualItemRect(item);
    int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    QPoint onBox(rect.left() + margin + view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) / 2,
                 rect.center().y());
    gui.journal.Clear();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onBox);
    EXPECT_TRUE(tree.GetCheck(row));
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.right() - 2, rect.center().y()));
    EXPECT_TRUE(tree.GetCheck(row)); // a click on the text ticks nothing
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(tree.GetCheck(row));
    EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    UINT flags = 0;
    tree.HitTestLastClick(&flags);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    // NM_CLICK twice, TVN_SELCHANGED when the first click made the row current, TVN_KEYDOWN once.
    EXPECT_EQ(std::count(gui.journal.lines.begin(), gui.journal.lines.end(), L"notify -2"), 2);
    EXPECT_EQ(std::count(gui.journal.lines.begin(), gui.journal.lines.end(), L"notify -412"), 1);
    boxes.DestroyWindow();
}

TEST_F(QtViewTest, LabelsNameTheirControlsAndSlidersReachAHundred) {
    ClickDialog boxes(gui.journal);
    ASSERT_TRUE(boxes.Create());
    QWidget* combo = WidgetOf(boxes, 10);
    auto labels = host.ViewOf(boxes)->Widget()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->buddy(), combo);
    EXPECT_EQ(combo->accessibleName(), QStringLiteral("Name:"));

    boxes.GetDlgItem(12)->SetPos(100);
    auto* slider = qobject_cast<QSlider*>(WidgetOf(boxes, 12));
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->value(), 100);
    slider->setValue(40); // the user drags it
    EXPECT_EQ(boxes.GetDlgItem(12)->GetPos(), 40);
    boxes.DestroyWindow();
}

TEST_F(QtViewTest, TheMainWindowIsDrawnInBothLanguages) {
    QDir().mkpath(QStringLiteral(ORMANDEL_ARTIFACT_DIR));
    const struct {
        const char* langId;
        int main;
        const char* file;
    } cases[] = {{"409", ids::kMainEnglish, "ormandel-main-english.png"},
                 {"429", ids::kMainPersian, "ormandel-main-persian.png"}};
    for (const auto& c : cases) {
        Start(VoicesIni(c.langId), c.main);
        Settle();
        QWidget* window = host.ViewOf(*dialog)->Widget();
        QImage image = window->grab().toImage();
        EXPECT_EQ(image.size(), window->size());
        QString path = QStringLiteral(ORMANDEL_ARTIFACT_DIR "/") + QLatin1String(c.file);
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        TearDown();
    }
}

} // namespace
} // namespace ormandel::fakes
