#pragma once
// What a screen reader is told of the program's own popup menus (the tray
// menu): the menu and its items (MenuItemAccessible), each with its place in
// the menu. Qt's own menu gives a place only to children that are plain menu
// items or separators, so an on-off item told as a check box had none, and a
// screen reader drops the focus of an object without a place in its parent
// as a dead object's. Menus Qt makes for its widgets stay Qt's.
#include <QAccessibleWidget>

class QMenu;

namespace ormandel {

class MenuAccessible : public QAccessibleWidget {
public:
    explicit MenuAccessible(QMenu* menu);

    // Marks a menu of the program's own, before it is first shown.
    static void Adopt(QMenu* menu);
    static bool Adopted(const QObject* menu);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QMenu* Menu() const;
};

} // namespace ormandel
