#include "ormandel/view/viewport_accessible.h"

#include <QApplication>

namespace ormandel {

QAccessible::State ViewportAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.focused = QApplication::focusWidget() == widget();
    return state;
}

} // namespace ormandel
