#include "ormandel/view/control_widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "ormandel/controls/x_hyperlink.h"
#include "ormandel/dialog/control.h"
#include "ormandel/dialog/dialog.h"

namespace ormandel {

TopLevelDialog::TopLevelDialog(Dialog& dialog) : QDialog(nullptr), dialog_(dialog) {}

bool TopLevelDialog::ShownByModel() const {
    return dialog_.IsWindow() && (dialog_.GetStyle() & WS_VISIBLE) && !dialog_.IsIconic();
}

void TopLevelDialog::SetTitle(const QString& title) {
    setWindowTitle(title);
    setWindowIconText(title);
}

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

HyperLinkLabel::HyperLinkLabel(CXHyperLink& link, QWidget* parent) : QLabel(parent), link_(&link) {
    setMouseTracking(true);
}

void HyperLinkLabel::Activate() {
    if (link_) link_->ClickFromUser();
}

void HyperLinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // A static text draws no focus of its own: the link shows where the
    // keyboard is, as a button does.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void HyperLinkLabel::Sync() {
    if (!link_) return;
    QPalette colours = palette();
    COLORREF c = link_->TextColour();
    colours.setColor(QPalette::WindowText, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    setPalette(colours);
    QFont look = font();
    look.setUnderline(link_->Underlined());
    setFont(look);
    if (link_->HasHandCursor())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    setToolTip(link_->HasToolTip() ? QString::fromStdWString(link_->ToolTipText()) : QString());
    setFocusPolicy(link_->GetStyle() & WS_TABSTOP ? Qt::StrongFocus : Qt::NoFocus);
    if (link_->GetAutoSize()) {
        // Fitted to the underlined text, as the link measures itself; the
        // edge the text starts from stays.
        QFont underlined = font();
        underlined.setUnderline(true);
        QFontMetrics metrics(underlined);
        QRect place = geometry();
        int width = metrics.horizontalAdvance(text()) + 2 * margin() + frameWidth() * 2;
        if (layoutDirection() == Qt::RightToLeft)
            place.setLeft(place.right() + 1 - width);
        else
            place.setWidth(width);
        setGeometry(place);
    }
    update();
}

void HyperLinkLabel::enterEvent(QEvent* event) {
    if (link_) link_->SetPointerInside(true);
    QLabel::enterEvent(event);
}

void HyperLinkLabel::leaveEvent(QEvent* event) {
    // The link's hover timer sees the pointer gone.
    if (link_) link_->SetPointerInside(false);
    QLabel::leaveEvent(event);
}

void HyperLinkLabel::mouseMoveEvent(QMouseEvent* event) {
    if (link_) link_->PointerMoved();
    QLabel::mouseMoveEvent(event);
}

void HyperLinkLabel::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release comes here too.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void HyperLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (link_ && event->button() == Qt::LeftButton && rect().contains(event->pos())) link_->ClickFromUser();
    QLabel::mouseReleaseEvent(event);
}

} // namespace ormandel
