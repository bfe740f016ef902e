#include "ormandel/view/menu_item_accessible.h"

#include <QAction>
#include <QMenu>
#include <QWindow>

namespace ormandel {

MenuItemAccessible::MenuItemAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

bool MenuItemAccessible::isValid() const { return menu_ && action_; }

QObject* MenuItemAccessible::object() const { return action_.data(); }

QWindow* MenuItemAccessible::window() const { return menu_ ? menu_->windowHandle() : nullptr; }

QAccessibleInterface* MenuItemAccessible::parent() const {
    return menu_ ? QAccessible::queryAccessibleInterface(menu_.data()) : nullptr;
}

QString MenuItemAccessible::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name) return {};
    QString name = action_->text();
    return name.remove(QLatin1Char('&'));
}

QRect MenuItemAccessible::rect() const {
    if (!isValid()) return {};
    const QRect place = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(place.topLeft()), place.size());
}

QAccessible::Role MenuItemAccessible::role() const {
    if (action_ && action_->isSeparator()) return QAccessible::Separator;
    return action_ && action_->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = !action_->isSeparator();
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    state.disabled = !action_->isEnabled();
    state.invisible = !menu_->isVisible() || !action_->isVisible();
    state.focused = menu_->isVisible() && menu_->activeAction() == action_;
    return state;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList MenuItemAccessible::actionNames() const {
    if (!isValid() || action_->isSeparator() || !action_->isEnabled()) return {};
    return {action_->isCheckable() ? toggleAction() : pressAction()};
}

void MenuItemAccessible::doAction(const QString& action) {
    if (actionNames().contains(action)) action_->trigger();
}

} // namespace ormandel
