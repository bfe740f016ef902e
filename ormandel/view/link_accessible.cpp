#include "ormandel/view/link_accessible.h"

#include "ormandel/controls/x_hyperlink.h"
#include "ormandel/view/control_widgets.h"

namespace ormandel {

LinkAccessible::LinkAccessible(HyperLinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

HyperLinkLabel* LinkAccessible::Label() const { return static_cast<HyperLinkLabel*>(widget()); }

QString LinkAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Label()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State LinkAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = true;
    const CXHyperLink* link = Label()->Link();
    state.traversed = link && link->GetVisited();
    return state;
}

QStringList LinkAccessible::actionNames() const {
    return QStringList(QAccessibleActionInterface::pressAction()) + QAccessibleWidget::actionNames();
}

void LinkAccessible::doAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction())
        Label()->Activate();
    else
        QAccessibleWidget::doAction(action);
}

QStringList LinkAccessible::keyBindingsForAction(const QString& action) const {
    if (action == QAccessibleActionInterface::pressAction()) return {QStringLiteral("Return"), QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(action);
}

} // namespace ormandel
