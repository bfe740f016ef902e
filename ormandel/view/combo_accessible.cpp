#include "ormandel/view/combo_accessible.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>

#include "ormandel/view/announcer.h"
#include "ormandel/view/model_tree.h"

namespace ormandel {

ComboAccessible::ComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

QComboBox* ComboAccessible::Combo() const { return static_cast<QComboBox*>(widget()); }

void ComboAccessible::TellValue(QComboBox* combo) {
    static const char* const kTold = "ormandel-told-value";
    const QVariant told = combo->property(kTold);
    const QString now = combo->currentText();
    combo->setProperty(kTold, now);
    if (!told.isValid() || told.toString() == now || !QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent text(combo, 0, told.toString(), now);
    QAccessible::updateAccessibility(&text);
    // Switched by what the focused row did: the row keeps the focus, and the
    // window says the switch after the row's own change.
    if (auto* tree = dynamic_cast<ModelTree*>(QApplication::focusWidget());
        tree && tree->window() == combo->window() && tree->AccessibleCurrentChild() >= 0) {
        QString label;
        const auto labels = QAccessible::queryAccessibleInterface(combo)->relations(QAccessible::Label);
        if (!labels.isEmpty()) label = labels.first().first->text(QAccessible::Name);
        Announcer::Say(combo->window(), label.isEmpty() ? now : label + QLatin1Char(' ') + now);
        return;
    }
    QAbstractItemView* list = combo->view();
    if (!combo->hasFocus() || list->isVisible() || combo->currentIndex() < 0) return;
    QAccessibleEvent chosen(list, QAccessible::Focus);
    chosen.setChild(combo->currentIndex());
    QAccessible::updateAccessibility(&chosen);
}

QString ComboAccessible::text(QAccessible::Text t) const {
    // On Linux a combo box's name is its value; its label names it through
    // the label's relation.
    if (t == QAccessible::Name || t == QAccessible::Value) return Combo()->currentText();
    return QAccessibleWidget::text(t);
}

int ComboAccessible::childCount() const { return 1; }

QAccessibleInterface* ComboAccessible::child(int index) const {
    return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
}

int ComboAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && child->object() == Combo()->view() ? 0 : -1;
}

void* ComboAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QStringList ComboAccessible::actionNames() const {
    return QStringList(showMenuAction()) << pressAction() << QAccessibleWidget::actionNames();
}

void ComboAccessible::doAction(const QString& action) {
    if (action == showMenuAction() || action == pressAction()) {
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
        return;
    }
    QAccessibleWidget::doAction(action);
}

QString ComboAccessible::text(int start, int end) const { return Combo()->currentText().mid(start, end - start); }

int ComboAccessible::characterCount() const { return Combo()->currentText().size(); }

QString ComboAccessible::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

} // namespace ormandel
