#pragma once
// What a screen reader is told of an item of the program's own menus
// (MenuAccessible): a command as a menu item that can be pressed, a line as a
// separator, and an on-off item (a checkable QAction) as a check box that
// says whether it is on, also when it is off. Qt presents an on-off item as a
// plain menu item that is "checked" only when on, and its bridge to the
// desktop does not pass on that an item can be checked.
#include <QPointer>

#include "ormandel/view/leaf_accessible.h"

class QAction;
class QMenu;

namespace ormandel {

class MenuItemAccessible : public LeafAccessible {
public:
    MenuItemAccessible(QMenu* menu, QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

} // namespace ormandel
