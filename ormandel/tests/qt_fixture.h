#pragma once
// Qt's offscreen platform for the view's tests: one application for the test
// program, and a fixture that shows a test's dialogs through the Qt host.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include "ormandel/view/qt_dialog_host.h"

namespace ormandel::fakes {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "ormandel_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The application exists before the host that connects to it.
struct AppStarted {
    AppStarted() { App(); }
};

template <typename Base>
class QtTestOf : public Base {
protected:
    AppStarted app;
    QtDialogHost host;

    QWidget* WidgetOf(Dialog& dialog, int id) { return host.WidgetOf(dialog.GetDlgItem(id)); }
    void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // A picture of the widget among the build's artefacts, for people to look at.
    bool SaveScreenshot(QWidget* widget, const QString& file) {
        QDir().mkpath(QStringLiteral(ORMANDEL_ARTIFACT_DIR));
        QImage image = widget->grab().toImage();
        return image.size() == widget->size() && image.save(QStringLiteral(ORMANDEL_ARTIFACT_DIR "/") + file);
    }
    void TearDown() override {
        Base::TearDown();
        Settle();
    }
};

} // namespace ormandel::fakes
