#include "ormandel/view/line_edit_accessible.h"

#include <QLineEdit>
#include <QTextLayout>
#include <QValidator>
#include <algorithm>
#include <cmath>

namespace ormandel {

LineEditAccessible::LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* LineEditAccessible::Edit() const { return static_cast<QLineEdit*>(widget()); }

bool LineEditAccessible::Readable() const { return Edit()->echoMode() == QLineEdit::Normal; }

QString LineEditAccessible::text(QAccessible::Text t) const {
    QString text;
    if (t == QAccessible::Value) {
        if (Readable())
            text = Edit()->text();
        else if (Edit()->echoMode() != QLineEdit::NoEcho)
            text = QString(Edit()->text().size(), QLatin1Char('*'));
    }
    if (text.isEmpty()) text = QAccessibleWidget::text(t);
    if (text.isEmpty() && t == QAccessible::Description) text = Edit()->placeholderText();
    return text;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    QString value = text;
    int position = 0;
    if (Edit()->validator() && Edit()->validator()->validate(value, position) != QValidator::Acceptable) return;
    Edit()->setText(value);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (Edit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.passwordEdit = !Readable();
    state.selectableText = true;
    return state;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void LineEditAccessible::selection(int selectionIndex, int* start, int* end) const {
    *start = *end = 0;
    if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
    *start = Edit()->selectionStart();
    *end = *start + Edit()->selectedText().size();
}

int LineEditAccessible::selectionCount() const { return Edit()->hasSelectedText() ? 1 : 0; }

void LineEditAccessible::addSelection(int start, int end) { setSelection(0, start, end); }

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) Edit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int start, int end) {
    if (selectionIndex == 0) Edit()->setSelection(start, end - start);
}

int LineEditAccessible::cursorPosition() const { return Edit()->cursorPosition(); }

void LineEditAccessible::setCursorPosition(int position) { Edit()->setCursorPosition(position); }

QString LineEditAccessible::text(int start, int end) const {
    if (start > end || !Readable()) return {};
    return Edit()->text().mid(start, end - start);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                             int* end) const {
    if (!Readable()) {
        *start = *end = -1;
        return {};
    }
    if (boundary == QAccessible::LineBoundary) {
        *start = *end = 0;
        return {};
    }
    return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                            int* end) const {
    if (!Readable()) {
        *start = *end = -1;
        return {};
    }
    if (boundary == QAccessible::LineBoundary) {
        *start = *end = characterCount();
        return {};
    }
    return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                         int* end) const {
    if (!Readable()) {
        *start = *end = -1;
        return {};
    }
    if (boundary == QAccessible::LineBoundary) {
        *start = 0;
        *end = characterCount();
        return Edit()->text();
    }
    return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
}

int LineEditAccessible::characterCount() const { return Edit()->text().size(); }

QRect LineEditAccessible::characterRect(int offset) const {
    const QString character = text(offset, offset + 1);
    if (character.isEmpty()) return {};
    // The box's own layout is Qt's secret: the text is laid out again in the
    // box's font and direction, and placed by the caret, on which the
    // rectangle the box gives for it is centred.
    QTextLayout layout(Edit()->text(), Edit()->font());
    QTextOption option;
    option.setTextDirection(Edit()->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return {};
    const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const qreal origin = caret.x() + caret.width() / 2 - line.cursorToX(Edit()->cursorPosition());
    const qreal left = line.cursorToX(offset);
    const qreal right = line.cursorToX(offset + 1);
    QRect rect(static_cast<int>(origin + std::min(left, right)), caret.y(), static_cast<int>(std::abs(right - left)),
               caret.height());
    rect.moveTo(Edit()->mapToGlobal(rect.topLeft()));
    return rect;
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int start, int) { Edit()->setCursorPosition(start); }

QString LineEditAccessible::attributes(int, int* start, int* end) const {
    // No attributes, in one run from the first character to the last.
    *start = 0;
    *end = characterCount();
    return {};
}

void LineEditAccessible::deleteText(int start, int end) {
    QString value = Edit()->text();
    value.remove(start, end - start);
    setText(QAccessible::Value, value);
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    QString value = Edit()->text();
    value.insert(offset, text);
    setText(QAccessible::Value, value);
}

void LineEditAccessible::replaceText(int start, int end, const QString& text) {
    QString value = Edit()->text();
    value.replace(start, end - start, text);
    setText(QAccessible::Value, value);
}

} // namespace ormandel
