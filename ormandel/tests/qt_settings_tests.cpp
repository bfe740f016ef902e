// The settings page, the About box and the restart warning in the Qt view
// under the offscreen platform: each template's controls as the widgets their
// logic needs, Persian mirrored or only read right to left, the link and the
// sliders through the view, and a picture of each
// (build/artifacts/ormandel-<template>.png).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include "ormandel/controls/x_hyperlink.h"
#include "ormandel/dialogs/about_dlg.h"
#include "ormandel/dialogs/jaws_warning_dlg.h"
#include "ormandel/tests/qt_fixture.h"
#include "ormandel/tests/settings_page_fixture.h"
#include "ormandel/view/control_widgets.h"

namespace ormandel::fakes {
namespace {

using QtSettingsTest = QtTestOf<SettingsPageTest>;

QString Shot(int templateId) { return QStringLiteral("ormandel-%1.png").arg(templateId); }

TEST_F(QtSettingsTest, TheSettingsPageInBothLanguages) {
    for (const char* langId : {"409", "429"}) {
        SCOPED_TRACE(langId);
        IniValues values;
        values.langId = langId;
        StartPage(values);
        Settle();
        CGeneralPage& page = Page();
        DialogView* view = host.ViewOf(page);
        ASSERT_NE(view, nullptr);
        const bool persian = page.TemplateId() == ids::kSettingsPagePersian;
        EXPECT_EQ(persian, std::string(langId) == "429");
        for (int id : {ids::kPitchSlider, ids::kVolumeSlider, ids::kRateSlider, ids::kForeignRateSlider}) {
            auto* slider = qobject_cast<QSlider*>(WidgetOf(page, id));
            ASSERT_NE(slider, nullptr) << id;
            EXPECT_EQ(slider->maximum(), 100);
            EXPECT_EQ(slider->pageStep(), 10);
            EXPECT_EQ(slider->tickInterval(), 10);
        }
        EXPECT_EQ(qobject_cast<QSlider*>(WidgetOf(page, ids::kPitchSlider))->value(), 50);
        EXPECT_EQ(qobject_cast<QLabel*>(WidgetOf(page, ids::kPitchValue))->text(), QStringLiteral("50"));
        EXPECT_EQ(qobject_cast<QComboBox*>(WidgetOf(page, ids::kVoiceList))->count(), 3);
        EXPECT_EQ(qobject_cast<QComboBox*>(WidgetOf(page, ids::kForeignLanguageList))->count(), 10);
        EXPECT_FALSE(WidgetOf(page, ids::kBrowseEspeak)->isVisible());
        EXPECT_EQ(view->Widget()->layoutDirection(), persian ? Qt::RightToLeft : Qt::LeftToRight);
        // The voice list at x 16 of 400 and 103 wide, mirrored in Persian.
        const DialogUnits& units = view->Units();
        EXPECT_EQ(WidgetOf(page, ids::kVoiceList)->x(), persian ? units.X(400 - 16 - 103) : units.X(36));

        ChooseVoice(2);
        Settle();
        EXPECT_TRUE(WidgetOf(page, ids::kBrowseEspeak)->isVisible());
        EXPECT_TRUE(SaveScreenshot(view->Widget(), Shot(page.TemplateId())));
        TearDown();
    }
}

TEST_F(QtSettingsTest, PageUpRaisesASliderThroughTheView) {
    StartPage();
    auto* slider = qobject_cast<QSlider*>(WidgetOf(Page(), ids::kRateSlider));
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(Item(ids::kRateSlider).GetPos(), 60);
    EXPECT_EQ(slider->value(), 60);
    QTest::keyClick(slider, Qt::Key_PageDown);
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(qobject_cast<QLabel*>(WidgetOf(Page(), ids::kRateValue))->text(), QStringLiteral("40"));
}

TEST_F(QtSettingsTest, TheAboutBoxAndItsLinkInBothLanguages) {
    for (int id : {ids::kAboutEnglish, ids::kAboutPersian}) {
        SCOPED_TRACE(id);
        CAboutDlg about(id, nullptr, &gui.urls, &gui.sounds);
        about.SetThanks(L"thanks");
        ASSERT_TRUE(about.Create());
        about.ShowWindow(SW_SHOWNORMAL);
        Settle();
        QWidget* window = host.ViewOf(about)->Widget();
        EXPECT_EQ(window->layoutDirection(), id == ids::kAboutPersian ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(qobject_cast<QPlainTextEdit*>(WidgetOf(about, ids::kAboutThanks))->toPlainText(),
                  QStringLiteral("thanks"));
        auto* link = dynamic_cast<HyperLinkLabel*>(WidgetOf(about, ids::kAboutLink));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->text(), QStringLiteral("https://kelmoro.example.invalid/"));
        EXPECT_EQ(link->toolTip(), link->text());
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 238));
        // Fitted to its text, within the dialog.
        EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(link->text()));
        EXPECT_TRUE(window->rect().contains(link->geometry()));
        EXPECT_TRUE(SaveScreenshot(window, Shot(id)));

        QTest::mouseMove(link, link->rect().center());
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        gui.journal.Clear();
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
        Settle();
        EXPECT_EQ(gui.journal.lines, std::vector<std::wstring> {L"open https://kelmoro.example.invalid/"});
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(85, 26, 139));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        gui.timers.Advance(100);
        GuiThread::Current().DispatchPending();
        EXPECT_FALSE(link->font().underline());
        about.DestroyWindow();
        Settle();
    }
}

TEST_F(QtSettingsTest, TheWarningInPersianReadsRightToLeftWithoutBeingMirrored) {
    for (int id : {ids::kWarningEnglish, ids::kWarningPersian}) {
        SCOPED_TRACE(id);
        CJawsWarningDlg warning(id, nullptr);
        ASSERT_TRUE(warning.Create());
        warning.ShowWindow(SW_SHOWNORMAL);
        Settle();
        QWidget* window = host.ViewOf(warning)->Widget();
        const DialogUnits& units = host.ViewOf(warning)->Units();
        EXPECT_EQ(window->layoutDirection(), id == ids::kWarningPersian ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(WidgetOf(warning, IDOK)->x(), units.X(223));
        EXPECT_TRUE(qobject_cast<QCheckBox*>(WidgetOf(warning, ids::kDoNotShowAgain)));
        EXPECT_FALSE(window->windowIcon().isNull());
        EXPECT_TRUE(SaveScreenshot(window, Shot(id)));
        warning.DestroyWindow();
        Settle();
    }
}

} // namespace
} // namespace ormandel::fakes
