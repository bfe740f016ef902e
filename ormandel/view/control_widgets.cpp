#include "ormandel/view/control_widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QStyle>

#include "ormandel/dialog/control.h"
#include "ormandel/dialog/dialog.h"

namespace ormandel {

TopLevelDialog::TopLevelDialog(Dialog& dialog) : QDialog(nullptr), dialog_(dialog) {}

void TopLevelDialog::closeEvent(QCloseEvent* event) {
    // The model decides what closing means (the main window only hides).
    event->ignore();
    dialog_.SendMessage(WM_CLOSE);
}

void TopLevelDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) dialog_.SetIconic(isMinimized());
    QDialog::changeEvent(event);
}

void TopLevelDialog::keyPressEvent(QKeyEvent* event) {
    // Escape and Enter belong to the model's dialog manager, never to Qt's.
    QWidget::keyPressEvent(event);
}

ModelCheckBox::ModelCheckBox(const QString& text, Control& control, QWidget* parent)
    : QCheckBox(text, parent), control_(control) {}

void ModelCheckBox::nextCheckState() { control_.Click(); }

CheckTreeDelegate::CheckTreeDelegate(Control& control, std::function<int(const QModelIndex&)> itemAt, QObject* parent)
    : QStyledItemDelegate(parent), control_(control), itemAt_(std::move(itemAt)) {}

bool CheckTreeDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonDblClick) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    bool onBox = false;
    if (index.data(Qt::CheckStateRole).isValid()) {
        QStyleOptionViewItem box = option;
        initStyleOption(&box, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        onBox = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, widget).contains(mouse->pos());
    }
    if (event->type() == QEvent::MouseButtonRelease) control_.ClickItem(itemAt_(index), onBox);
    return onBox;
}

} // namespace ormandel
