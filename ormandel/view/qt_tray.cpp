#include "ormandel/view/qt_tray.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>

#include "ormandel/view/menu_accessible.h"

namespace ormandel {
namespace {

// The tray image: a speech mark on the program's blue.
QIcon TrayImage() {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x1F, 0x5F, 0xA8));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size * 0.8));
        const QPointF tail[] = {{size * 0.25, size * 0.7}, {size * 0.2, size * 1.0}, {size * 0.5, size * 0.75}};
        painter.drawPolygon(tail, 3);
        painter.setPen(QPen(Qt::white, size / 8.0));
        painter.drawLine(QPointF(size * 0.3, size * 0.4), QPointF(size * 0.7, size * 0.4));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QtTray::QtTray()
    : notifications_([this](const QString& title, const QString& text, int milliseconds) {
          if (icon_ && icon_->isVisible()) icon_->showMessage(title, text, QSystemTrayIcon::Information, milliseconds);
      }) {}

QtTray::~QtTray() = default;

bool QtTray::Available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void QtTray::ShowBalloon(const NotifyIconData& data) {
    // An empty text takes the last announcement back.
    if (data.info[0])
        notifications_.Show(QString::fromWCharArray(data.infoTitle), QString::fromWCharArray(data.info),
                            static_cast<int>(data.timeout));
    else
        notifications_.Clear();
}

BOOL QtTray::NotifyIcon(DWORD message, const NotifyIconData& data) {
    // Announcements need no icon: the notification service shows them.
    if (message == NIM_MODIFY && data.flags == NIF_INFO) {
        ShowBalloon(data);
        return TRUE;
    }
    if (message == NIM_DELETE) {
        if (icon_) icon_->hide();
        icon_.reset();
        return TRUE;
    }
    if (message == NIM_ADD) {
        icon_ = std::make_unique<QSystemTrayIcon>(TrayImage());
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) { OnActivated(reason); });
    }
    if (!icon_) return FALSE;
    if (data.flags & NIF_MESSAGE) {
        window_ = data.window;
        callbackMessage_ = data.callbackMessage;
        id_ = data.id;
    }
    if (data.flags & NIF_TIP) icon_->setToolTip(QString::fromWCharArray(data.tip));
    if (data.flags & NIF_INFO) ShowBalloon(data);
    if (message == NIM_ADD) icon_->show();
    return TRUE;
}

BOOL QtTray::TrackPopupMenu(const Menu& popup, UINT flags, Window& owner) {
    menu_ = std::make_unique<QMenu>();
    MenuAccessible::Adopt(menu_.get());
    for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
        const Menu::Item& item = popup.Items()[static_cast<size_t>(i)];
        if (item.text.empty()) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(QString::fromStdWString(item.text));
        if (item.checked || item.toggle) {
            action->setCheckable(true);
            action->setChecked(item.checked);
        }
        if (i == popup.GetDefaultItem()) menu_->setDefaultAction(action);
        const UINT id = item.id;
        Window* target = &owner;
        QObject::connect(action, &QAction::triggered, [target, id] {
            if (target->IsWindow()) target->PostMessage(WM_COMMAND, id, 0);
        });
    }
    QPoint at = QCursor::pos();
    if (flags & kPopupAtFocus) {
        // From the keyboard: at the focused control, as a context menu opens.
        QWidget* focus = QApplication::focusWidget();
        if (focus) at = focus->mapToGlobal(QPoint(0, focus->height()));
    }
    menu_->popup(at);
    // From the keyboard the first item is the current one, as a screen reader
    // already names it: the first Down goes on to the second.
    if (flags & kPopupAtFocus) {
        for (QAction* action : menu_->actions()) {
            if (action->isSeparator() || !action->isEnabled()) continue;
            menu_->setActiveAction(action);
            break;
        }
    }
    return TRUE;
}

void QtTray::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    if (!window_ || !window_->IsWindow() || !callbackMessage_) return;
    if (reason == QSystemTrayIcon::Context)
        window_->PostMessage(callbackMessage_, id_, WM_RBUTTONUP);
    else if (reason == QSystemTrayIcon::DoubleClick)
        window_->PostMessage(callbackMessage_, id_, WM_LBUTTONDBLCLK);
}

} // namespace ormandel
