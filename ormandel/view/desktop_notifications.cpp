#include "ormandel/view/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace ormandel {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A service that does not answer within this time is taken as none.
constexpr int kCallMilliseconds = 3000;

} // namespace

DesktopNotifications::DesktopNotifications(Fallback fallback) : fallback_(std::move(fallback)) {}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::Show(const QString& title, const QString& text, int milliseconds) {
    Request request {false, title, text, milliseconds};
    if (pending_)
        next_ = request;
    else
        Send(request);
}

void DesktopNotifications::Clear() {
    if (pending_)
        next_ = Request {true, {}, {}, 0};
    else if (lastId_)
        Send(Request {true, {}, {}, 0});
}

void DesktopNotifications::Send(const Request& request) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (!request.clear && fallback_) fallback_(request.title, request.text, request.milliseconds);
        return;
    }
    QDBusMessage call;
    if (request.clear) {
        call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
        call << lastId_;
    } else {
        // The title, when there is one, is the summary; otherwise the text is.
        const bool titled = !request.title.isEmpty();
        QVariantMap hints;
        // An announcement is of the moment: not kept in the desktop's list.
        hints.insert(QStringLiteral("transient"), true);
        call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        call << QStringLiteral("Ormandel") << lastId_ << QString() << (titled ? request.title : request.text)
             << (titled ? request.text : QString()) << QStringList() << hints << request.milliseconds;
    }
    pending_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallMilliseconds), &context_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context_,
                     [this, request](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         uint id = 0;
                         bool answered = !finished->isError();
                         if (answered && !request.clear) {
                             QDBusPendingReply<uint> reply = *finished;
                             answered = reply.isValid();
                             id = reply.value();
                         }
                         Finished(request, answered, id);
                     });
}

void DesktopNotifications::Finished(const Request& request, bool answered, uint id) {
    pending_ = false;
    if (!request.clear) {
        if (answered)
            lastId_ = id;
        else if (fallback_)
            fallback_(request.title, request.text, request.milliseconds);
    }
    if (next_) {
        const Request next = *next_;
        next_.reset();
        if (!next.clear || lastId_) Send(next);
    }
}

} // namespace ormandel
