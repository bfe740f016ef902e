#include "ormandel/view/toggle_item_accessible.h"

#include <QAction>
#include <QMenu>
#include <QWindow>

namespace ormandel {

ToggleItemAccessible::ToggleItemAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

bool ToggleItemAccessible::isValid() const { return menu_ && action_; }

QObject* ToggleItemAccessible::object() const { return action_.data(); }

QWindow* ToggleItemAccessible::window() const { return menu_ ? menu_->windowHandle() : nullptr; }

QAccessibleInterface* ToggleItemAccessible::parent() const {
    return menu_ ? QAccessible::queryAccessibleInterface(menu_.data()) : nullptr;
}

QString ToggleItemAccessible::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name) return {};
    QString name = action_->text();
    return name.remove(QLatin1Char('&'));
}

QRect ToggleItemAccessible::rect() const {
    if (!isValid()) return {};
    const QRect place = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(place.topLeft()), place.size());
}

QAccessible::State ToggleItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.checkable = true;
    state.checked = action_->isChecked();
    state.disabled = !action_->isEnabled();
    state.invisible = !menu_->isVisible() || !action_->isVisible();
    state.focused = menu_->isVisible() && menu_->activeAction() == action_;
    return state;
}

void* ToggleItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList ToggleItemAccessible::actionNames() const { return {toggleAction()}; }

void ToggleItemAccessible::doAction(const QString& action) {
    if (action == toggleAction() && isValid()) action_->trigger();
}

} // namespace ormandel
