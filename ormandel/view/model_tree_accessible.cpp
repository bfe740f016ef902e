#include "ormandel/view/model_tree_accessible.h"

#include <QWidget>
#include <QWindow>

#include "ormandel/view/model_tree.h"

namespace ormandel {

ModelTreeAccessible::ModelTreeAccessible(ModelTree* tree) : QAccessibleWidget(tree, QAccessible::List) {}

ModelTreeAccessible::~ModelTreeAccessible() {
    for (const auto& [item, id] : rows_) QAccessible::deleteAccessibleInterface(id);
}

ModelTree* ModelTreeAccessible::Tree() const { return static_cast<ModelTree*>(widget()); }

QAccessible::Role ModelTreeAccessible::role() const {
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        if (Tree()->topLevelItem(i)->childCount() > 0) return QAccessible::Tree;
    return QAccessible::List;
}

QAccessible::State ModelTreeAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The current row reports the focus, the list only while it has none.
    state.focused = state.focused && Tree()->AccessibleCurrentChild() < 0;
    return state;
}

int ModelTreeAccessible::childCount() const {
    int count = 0;
    for (QTreeWidgetItem* item = Tree()->topLevelItem(0); item; item = Tree()->itemBelow(item)) ++count;
    return count;
}

QAccessibleInterface* ModelTreeAccessible::RowOf(QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    auto found = rows_.find(item);
    if (found != rows_.end()) {
        auto* row = static_cast<TreeRowAccessible*>(QAccessible::accessibleInterface(found->second));
        if (row && row->isValid() && row->Item() == item) return row;
        // A row that went away left its address to this one.
        QAccessible::deleteAccessibleInterface(found->second);
        rows_.erase(found);
    }
    auto* row = new TreeRowAccessible(Tree(), item);
    rows_[item] = QAccessible::registerAccessibleInterface(row);
    return row;
}

QAccessibleInterface* ModelTreeAccessible::child(int index) const {
    if (index < 0) return nullptr;
    QTreeWidgetItem* item = Tree()->topLevelItem(0);
    for (int i = 0; item && i < index; ++i) item = Tree()->itemBelow(item);
    return RowOf(item);
}

int ModelTreeAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (const auto& [item, id] : rows_)
        if (QAccessible::accessibleInterface(id) == child)
            return Tree()->VisualRow(static_cast<const TreeRowAccessible*>(child)->Item());
    return -1;
}

QAccessibleInterface* ModelTreeAccessible::childAt(int x, int y) const {
    const QPoint inView = Tree()->viewport()->mapFromGlobal(QPoint(x, y));
    return RowOf(Tree()->itemAt(inView));
}

QAccessibleInterface* ModelTreeAccessible::focusChild() const {
    const int row = Tree()->AccessibleCurrentChild();
    return row >= 0 ? child(row) : nullptr;
}

TreeRowAccessible::TreeRowAccessible(ModelTree* tree, QTreeWidgetItem* item)
    : tree_(tree), index_(tree->IndexOf(item)) {}

QTreeWidgetItem* TreeRowAccessible::Item() const { return isValid() ? tree_->ItemAt(index_) : nullptr; }

bool TreeRowAccessible::isValid() const { return tree_ && index_.isValid(); }

QWindow* TreeRowAccessible::window() const { return tree_ ? tree_->window()->windowHandle() : nullptr; }

QAccessibleInterface* TreeRowAccessible::parent() const {
    return tree_ ? QAccessible::queryAccessibleInterface(tree_.data()) : nullptr;
}

QString TreeRowAccessible::text(QAccessible::Text t) const {
    QTreeWidgetItem* item = Item();
    if (!item) return {};
    if (t == QAccessible::Name) return item->text(0);
    return {};
}

QRect TreeRowAccessible::rect() const {
    if (!isValid()) return {};
    const QRect inView = tree_->visualRect(index_);
    return QRect(tree_->viewport()->mapToGlobal(inView.topLeft()), inView.size());
}

bool TreeRowAccessible::HasBox() const {
    QTreeWidgetItem* item = Item();
    return item && item->data(0, Qt::CheckStateRole).isValid();
}

QAccessible::Role TreeRowAccessible::role() const {
    if (HasBox()) return QAccessible::CheckBox;
    QAccessibleInterface* tree = parent();
    return tree && tree->role() == QAccessible::Tree ? QAccessible::TreeItem : QAccessible::ListItem;
}

QAccessible::State TreeRowAccessible::state() const {
    QAccessible::State state;
    QTreeWidgetItem* item = Item();
    if (!item) {
        state.invalid = true;
        return state;
    }
    state.disabled = !tree_->isEnabled();
    state.invisible = !tree_->isVisible();
    state.focusable = true;
    state.selectable = true;
    state.selected = item->isSelected();
    state.focused = tree_->hasFocus() && tree_->currentIndex() == QModelIndex(index_);
    if (HasBox()) {
        state.checkable = true;
        state.checked = item->checkState(0) == Qt::Checked;
    } else if (item->childCount() > 0) {
        state.expandable = true;
        state.expanded = item->isExpanded();
        state.collapsed = !item->isExpanded();
    }
    return state;
}

void* TreeRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface && HasBox() ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList TreeRowAccessible::actionNames() const { return {toggleAction()}; }

void TreeRowAccessible::doAction(const QString& action) {
    if (action == toggleAction() && tree_) tree_->Toggle(Item());
}

QStringList TreeRowAccessible::keyBindingsForAction(const QString& action) const {
    return action == toggleAction() ? QStringList(QStringLiteral("Space")) : QStringList();
}

} // namespace ormandel
