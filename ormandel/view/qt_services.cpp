#include "ormandel/view/qt_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include "ormandel/dialog/win_messages.h"
#include "ormandel/view/qt_dialog_host.h"
#include "ormandel/view/trace.h"
#include "platform/text/utf.h"

namespace ormandel {
namespace {

QWidget* OwnerWidget(const QtDialogHost& host, Window* owner) {
    QWidget* widget = owner ? host.WidgetOf(owner) : nullptr;
    return widget && widget->isVisible() ? widget->window() : nullptr;
}

// "Dict Files (*.dict)|*.dict||" as Qt writes a filter: "Dict Files (*.dict)".
QString QtFilter(const std::wstring& filter) {
    QStringList parts = QString::fromStdWString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty()) filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

} // namespace

int QtMessageBoxes::Show(Window* owner, const std::wstring& text, const std::wstring& caption, UINT type) {
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (type & 0xF) {
    case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_YESNOCANCEL: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
    default: break;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type & 0xF0) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }
    QMessageBox box(icon, QString::fromStdWString(caption), QString::fromStdWString(text), buttons,
                    OwnerWidget(host_, owner));
    if (type & MB_RTLREADING) box.setLayoutDirection(Qt::RightToLeft);
    // Enter presses the first button, as on Windows.
    box.setDefaultButton(buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok);
    Trace("message box: " + kel::text::WideToUtf8(text));
    // The focus goes back where it came from, not to the window's first control.
    const QPointer<QWidget> from = QApplication::focusWidget();
    const int answer = box.exec();
    if (from && from->isVisible() && from->isEnabled() && QApplication::focusWidget() != from) from->setFocus();
    Trace("message box answered");
    switch (answer) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
    }
}

QtTimers::~QtTimers() = default;

void QtTimers::Start(const void* owner, UINT_PTR id, UINT milliseconds, std::function<void()> fire) {
    auto& timer = timers_[{owner, id}];
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, std::move(fire));
    timer->start(static_cast<int>(milliseconds));
}

void QtTimers::Stop(const void* owner, UINT_PTR id) { timers_.erase({owner, id}); }

std::optional<std::wstring> QtPickers::OpenFile(Window* owner, const OpenFileRequest& request) {
    QString start = QString::fromStdWString(request.initialName.empty() ? request.initialFolder : request.initialName);
    QString chosen = QFileDialog::getOpenFileName(OwnerWidget(host_, owner), QString(), start,
                                                  QtFilter(request.filter));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdWString();
}

std::optional<std::wstring> QtPickers::ChooseFolder(Window* owner, const std::wstring& title,
                                                    const std::wstring& preselect) {
    QString chosen = QFileDialog::getExistingDirectory(OwnerWidget(host_, owner), QString::fromStdWString(title),
                                                       QString::fromStdWString(preselect));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdWString();
}

bool QtUrlOpener::Open(const std::wstring& url) {
    // Only whole web addresses: never a file or a name a handler could take
    // for an option.
    QUrl address(QString::fromStdWString(url), QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(address);
}

void QtSounds::MessageBeep(UINT) { QApplication::beep(); }

void QtGuiPoster::Post(std::function<void()> work) {
    QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

QtReadableWatcher::~QtReadableWatcher() = default;

void QtReadableWatcher::Watch(int fd, std::function<void()> readable) {
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, std::move(readable));
    notifiers_[fd] = std::move(notifier);
}

void QtReadableWatcher::Unwatch(int fd) { notifiers_.erase(fd); }

} // namespace ormandel
