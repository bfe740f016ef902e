#pragma once
// What a screen reader is told of an object of ours with no children and a
// text it cannot change (a menu item, a list row): the common answers, with
// the action interface a reader presses it through.
#include <QAccessibleInterface>

namespace ormandel {

class LeafAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

} // namespace ormandel
