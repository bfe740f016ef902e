#include "ormandel/view/accessible_relay.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "ormandel/view/model_tree.h"

namespace ormandel {
namespace {

std::function<void(QAccessibleEvent*)>& Sink() {
    static std::function<void(QAccessibleEvent*)> sink;
    return sink;
}

// The last focus told: its object and child.
QPointer<QObject> lastFocusObject;
int lastFocusChild = -1;

void Relay(QAccessibleEvent* event);

void Deliver(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus) {
        lastFocusObject = event->object();
        lastFocusChild = event->child();
    }
    if (Sink()) {
        Sink()(event);
        return;
    }
    // Without a handler Qt hands the event to the desktop's bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Relay);
}

void Relay(QAccessibleEvent* event) {
    auto* widget = event->type() == QAccessible::Focus && event->child() < 0 ? qobject_cast<QWidget*>(event->object())
                                                                             : nullptr;
    // Qt reports a widget that lets go of the focus as focused again.
    if (widget && QApplication::focusWidget() != widget) return;
    auto* tree = dynamic_cast<ModelTree*>(widget);
    const int row = tree ? tree->AccessibleCurrentChild() : -1;
    if (row < 0) {
        Deliver(event);
        return;
    }
    if (lastFocusObject == tree && lastFocusChild == row) return;
    QAccessibleEvent rowFocus(tree, QAccessible::Focus);
    rowFocus.setChild(row);
    Deliver(&rowFocus);
}

} // namespace

void InstallAccessibleRelay() {
    static const bool installed = [] {
        QAccessible::installUpdateHandler(&Relay);
        return true;
    }();
    static_cast<void>(installed);
}

void SetAccessibleSink(std::function<void(QAccessibleEvent*)> sink) { Sink() = std::move(sink); }

} // namespace ormandel
