#pragma once
// Announcements through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), which screen readers
// speak. Each announcement replaces the one before it (the service's
// replaces-id), and clearing closes it. Calls are asynchronous: the GUI
// thread never waits for the bus. Without a service that answers, the
// fallback shows the text instead.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace ormandel {

class DesktopNotifications {
public:
    // fallback(title, text, milliseconds): where an announcement goes when no
    // service took it.
    using Fallback = std::function<void(const QString& title, const QString& text, int milliseconds)>;
    explicit DesktopNotifications(Fallback fallback);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    void Show(const QString& title, const QString& text, int milliseconds);
    // Takes the last announcement back.
    void Clear();

private:
    struct Request {
        bool clear = false;
        QString title, text;
        int milliseconds = 0;
    };
    void Send(const Request& request);
    void Finished(const Request& request, bool answered, uint id);

    Fallback fallback_;
    QObject context_;
    uint lastId_ = 0;
    bool pending_ = false;
    // What was asked while a call was on its way; only the latest counts.
    std::optional<Request> next_;
};

} // namespace ormandel
