#include "ormandel/view/model_tree.h"

#include <QAccessible>
#include <QSignalBlocker>

#include "ormandel/view/model_tree_accessible.h"

namespace ormandel {

ModelTree::ModelTree(QWidget* parent) : QTreeWidget(parent) {
    // Qt may have made its own interface for the tree while the base was
    // being built; this tree is presented through its own.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this);
    if (made && !dynamic_cast<ModelTreeAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void ModelTree::ShowSelected(QTreeWidgetItem* row) {
    if (hasFocus()) {
        if (row)
            setCurrentItem(row);
        else if (currentItem())
            setCurrentItem(nullptr);
        return;
    }
    if (row) {
        selectionModel()->select(indexFromItem(row), QItemSelectionModel::ClearAndSelect);
        scrollToItem(row);
    } else {
        clearSelection();
    }
    if (currentIndex().isValid()) SetCurrentQuietly(QModelIndex());
}

void ModelTree::SetCurrentQuietly(const QModelIndex& index) {
    QSignalBlocker quiet(selectionModel());
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    viewport()->update();
}

int ModelTree::VisualRow(const QTreeWidgetItem* item) const {
    if (!item) return -1;
    int row = 0;
    for (const QTreeWidgetItem* above = itemAbove(item); above; above = itemAbove(above)) ++row;
    return row;
}

int ModelTree::AccessibleCurrentChild() const {
    return currentIndex().isValid() && hasFocus() ? VisualRow(itemFromIndex(currentIndex())) : -1;
}

void ModelTree::Tell(QAccessible::Event type, const QModelIndex& index) {
    if (!QAccessible::isActive() || !index.isValid()) return;
    const int child = VisualRow(itemFromIndex(index));
    if (child < 0) return;
    QAccessibleEvent event(this, type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void ModelTree::TellChecked(QTreeWidgetItem* row) {
    if (!QAccessible::isActive() || !row) return;
    const int child = VisualRow(row);
    if (child < 0) return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void ModelTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // QTreeView's own numbers the rows for Qt's interface, not for ours.
    QAbstractItemView::currentChanged(current, previous);
    if (hasFocus()) Tell(QAccessible::Focus, current);
}

void ModelTree::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    Tell(QAccessible::SelectionAdd, selected.indexes().value(0));
    Tell(QAccessible::SelectionRemove, deselected.indexes().value(0));
}

void ModelTree::focusInEvent(QFocusEvent* event) {
    // The focus lands on the selected row (Qt's own handling then takes the
    // first row when none is selected).
    if (!currentIndex().isValid()) {
        const QModelIndexList selected = selectionModel()->selectedIndexes();
        if (!selected.isEmpty()) SetCurrentQuietly(selected.first());
    }
    QTreeWidget::focusInEvent(event);
}

void ModelTree::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    if (currentIndex().isValid()) SetCurrentQuietly(QModelIndex());
}

} // namespace ormandel
