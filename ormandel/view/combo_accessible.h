#pragma once
// What a screen reader is told of a drop-down list (QComboBox): a combo box
// whose text is the chosen item, so a reader says the value when the box
// gets the focus (Qt's gives no value a reader can find without the
// selection interface its bridge lacks). TellValue then says each new value
// while the box has the focus and its list is closed: the chosen item of the
// list is reported focused, as the open list reports it; a value switched by
// what a focused list row did is said as that row's description.
#include <QAccessibleWidget>

class QComboBox;

namespace ormandel {

class ComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboAccessible(QComboBox* combo);

    // Tells the box's value when it is not the one told last (the first
    // call only notes it).
    static void TellValue(QComboBox* combo);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // The text: the chosen item's, read-only, without a selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override;

private:
    QComboBox* Combo() const;
};

} // namespace ormandel
