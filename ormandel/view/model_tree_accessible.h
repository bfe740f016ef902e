#pragma once
// What a screen reader is told of a model's tree (ModelTree) and its rows:
// the tree (a list when no row has rows under it) with its shown rows as
// children, top to bottom; a row with a box as a
// check box that says whether it is ticked, also when it is not, with a
// toggle action that ticks it as Space does; any other row as a tree item.
// Qt presents such rows as table cells whose toggle a reader does not know
// (its action is named "Toggle"), and says nothing of an empty box.
#include <QAccessibleWidget>
#include <QPersistentModelIndex>
#include <QPointer>
#include <map>

#include "ormandel/view/leaf_accessible.h"

class QTreeWidgetItem;

namespace ormandel {

class ModelTree;

class ModelTreeAccessible : public QAccessibleWidget {
public:
    explicit ModelTreeAccessible(ModelTree* tree);
    ~ModelTreeAccessible() override;

    // A tree while a row has rows under it, else a list.
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    ModelTree* Tree() const;
    QAccessibleInterface* RowOf(QTreeWidgetItem* item) const;

    // The rows' interfaces, kept by Qt's cache under these ids.
    mutable std::map<QTreeWidgetItem*, QAccessible::Id> rows_;
};

class TreeRowAccessible : public LeafAccessible {
public:
    TreeRowAccessible(ModelTree* tree, QTreeWidgetItem* item);

    QTreeWidgetItem* Item() const;
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    bool HasBox() const;

    QPointer<ModelTree> tree_;
    QPersistentModelIndex index_;
};

} // namespace ormandel
