#pragma once
// What a screen reader is told of a menu's on-off item (a checkable QAction):
// a menu item that can be checked, so that it says whether it is on, also
// when it is off. Qt presents it as a plain item that is "checked" only when
// on. It stays a menu item: Qt's menu numbers no child of another role, and a
// screen reader drops a focus on an object without a place in its parent.
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenu;

namespace ormandel {

class ToggleItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ToggleItemAccessible(QMenu* menu, QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

} // namespace ormandel
