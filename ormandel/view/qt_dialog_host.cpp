#include "ormandel/view/qt_dialog_host.h"

#include <QApplication>
#include <QMetaObject>

#include "ormandel/view/accessible_factory.h"

namespace ormandel {

QtDialogHost::QtDialogHost() {
    InstallAccessibleFactory();
    GuiThread& thread = GuiThread::Current();
    thread.SetHost(this);
    thread.SetWakeHandler([this] {
        QMetaObject::invokeMethod(
            &context_, [] { GuiThread::Current().DispatchPending(); }, Qt::QueuedConnection);
    });
    QObject::connect(qApp, &QApplication::focusChanged, &context_,
                     [this](QWidget*, QWidget* now) { GuiThread::Current().SetFocusWindow(ControlOf(now)); });
}

QtDialogHost::~QtDialogHost() {
    GuiThread& thread = GuiThread::Current();
    thread.SetWakeHandler({});
    if (thread.Host() == this) thread.SetHost(nullptr);
}

void QtDialogHost::Attach(Dialog& dialog) {
    QWidget* parent = dialog.IsTopLevel() ? nullptr : WidgetOf(dialog.GetParent());
    views_[&dialog] = std::make_unique<DialogView>(dialog, *this, parent);
}

void QtDialogHost::RunModalLoop(Dialog& dialog) {
    while (dialog.IsWindow() && !dialog.Ended()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtDialogHost::Detach(Dialog& dialog) { views_.erase(&dialog); }

DialogView* QtDialogHost::ViewOf(const Dialog& dialog) const {
    auto it = views_.find(&dialog);
    return it == views_.end() ? nullptr : it->second.get();
}

QWidget* QtDialogHost::WidgetOf(const Window* window) const {
    for (const auto& [dialog, view] : views_)
        if (QWidget* widget = view->WidgetOf(window)) return widget;
    return nullptr;
}

Control* QtDialogHost::ControlOf(const QObject* widget) const {
    for (const auto& [dialog, view] : views_)
        if (Control* control = view->ControlOf(widget)) return control;
    return nullptr;
}

} // namespace ormandel
