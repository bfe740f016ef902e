#include "ormandel/view/menu_accessible.h"

#include <QMenu>

namespace ormandel {
namespace {

const char* const kAdopted = "ormandel-own-menu";

} // namespace

MenuAccessible::MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

void MenuAccessible::Adopt(QMenu* menu) { menu->setProperty(kAdopted, true); }

bool MenuAccessible::Adopted(const QObject* menu) { return menu && menu->property(kAdopted).toBool(); }

QMenu* MenuAccessible::Menu() const { return static_cast<QMenu*>(widget()); }

QString MenuAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return Menu()->title().remove(QLatin1Char('&'));
    return QAccessibleWidget::text(t);
}

int MenuAccessible::childCount() const { return Menu()->actions().size(); }

QAccessibleInterface* MenuAccessible::child(int index) const {
    const QList<QAction*> actions = Menu()->actions();
    return index >= 0 && index < actions.size() ? QAccessible::queryAccessibleInterface(actions.at(index)) : nullptr;
}

int MenuAccessible::indexOfChild(const QAccessibleInterface* child) const {
    auto* action = child ? qobject_cast<QAction*>(child->object()) : nullptr;
    return action ? Menu()->actions().indexOf(action) : -1;
}

QAccessibleInterface* MenuAccessible::childAt(int x, int y) const {
    QAction* action = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y)));
    return action ? QAccessible::queryAccessibleInterface(action) : nullptr;
}

} // namespace ormandel
