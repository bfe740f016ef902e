#pragma once
// The tree of the model's tree controls (the page tree, the lists of marks
// and dictionaries). Its current row exists only while it has the focus: Qt's
// accessibility reports the current row as focused whether or not its tree
// has the focus, so a screen reader would hear two focused objects once Tab
// moved on; without the focus the model's row stays selected, and it is
// current again when the focus comes back. A screen reader sees it through
// ModelTreeAccessible and is told of the current row, the selection and a
// box the model ticks in that interface's numbering of the rows.
#include <QAccessible>
#include <QTreeWidget>
#include <functional>

namespace ormandel {

class ModelTree : public QTreeWidget {
public:
    explicit ModelTree(QWidget* parent);
    // Shows the model's selected row (null: none).
    void ShowSelected(QTreeWidgetItem* row);
    // The current row's child index in the tree's accessible interface (its
    // row from the top, counting from 0); -1 without a current row (the tree
    // has not the focus).
    int AccessibleCurrentChild() const;
    // The shown row of the item, counting from 0 at the top; -1 for none.
    int VisualRow(const QTreeWidgetItem* item) const;
    // The row's box was ticked or cleared: a screen reader is told.
    void TellChecked(QTreeWidgetItem* row);
    QModelIndex IndexOf(const QTreeWidgetItem* item) const { return indexFromItem(item); }
    QTreeWidgetItem* ItemAt(const QModelIndex& index) const { return itemFromIndex(index); }
    // What ticks a row's box as a click on it does (the model's click).
    void SetToggle(std::function<void(QTreeWidgetItem*)> toggle) { toggle_ = std::move(toggle); }
    void Toggle(QTreeWidgetItem* row) const {
        if (toggle_ && row) toggle_(row);
    }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    // Current without telling anyone: the selection stays what it is.
    void SetCurrentQuietly(const QModelIndex& index);
    void Tell(QAccessible::Event type, const QModelIndex& index);

    std::function<void(QTreeWidgetItem*)> toggle_;
};

} // namespace ormandel
