#pragma once
// The notification area through Qt: a QSystemTrayIcon for the icon and its
// tip, the desktop's notification service for balloons (a screen reader
// reads them aloud; the icon's own balloon where no service answers), and a
// QMenu for the popup. The icon's clicks reach the model as its callback
// message; Qt adds the icon again when the desktop's tray comes back.
#include <QMenu>
#include <QSystemTrayIcon>
#include <memory>

#include "ormandel/tray/tray_shell.h"
#include "ormandel/view/desktop_notifications.h"

namespace ormandel {

class QtTray : public TrayShell {
public:
    QtTray();
    ~QtTray() override;
    BOOL NotifyIcon(DWORD message, const NotifyIconData& data) override;
    BOOL TrackPopupMenu(const Menu& popup, UINT flags, Window& owner) override;
    bool Available() const override;

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    void ShowBalloon(const NotifyIconData& data);

    DesktopNotifications notifications_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<QMenu> menu_;
    Window* window_ = nullptr;
    UINT callbackMessage_ = 0;
    UINT id_ = 0;
};

} // namespace ormandel
