#include "ormandel/view/accessible_relay.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ormandel/view/control_widgets.h"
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

// A dialog's window that is hidden or minimized, or that the model has just
// hidden or minimized (the desktop hands the keyboard back to the main window
// as a box over it closes, and OK or Cancel puts it away right after). The
// hidden list of a drop-down list tells the value of the box, which is shown.
bool OnWindowNotShown(const QWidget* widget) {
    const auto* top = dynamic_cast<const TopLevelDialog*>(widget->window());
    return top && (!top->isVisible() || top->isMinimized() || !top->ShownByModel());
}

// A caret or selection event of the focus widget that came before its focus
// was told, held back until the event loop's next turn.
QPointer<QObject> heldCaret;

bool CaretBeforeFocus(QAccessibleEvent* event) {
    if (event->type() != QAccessible::TextCaretMoved && event->type() != QAccessible::TextSelectionChanged)
        return false;
    QObject* object = event->object();
    return object && object == QApplication::focusWidget() && object != lastFocusObject;
}

// A line edit that Tab or Shift+Tab reaches selects its text before Qt tells
// its focus; a screen reader that hears of the caret first takes the box as
// its focus without a word and then finds nothing new in the focus itself.
// The focus tells the caret too; should it not come, the caret is told.
void HoldCaret(QAccessibleEvent* event) {
    if (heldCaret == event->object()) return;
    heldCaret = event->object();
    QTimer::singleShot(0, heldCaret, [] {
        QObject* object = heldCaret;
        heldCaret = nullptr;
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || object == lastFocusObject || OnWindowNotShown(widget)) return;
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(object);
        if (!told || !told->textInterface()) return;
        QAccessibleTextCursorEvent caret(object, told->textInterface()->cursorPosition());
        Deliver(&caret);
    });
}

void Relay(QAccessibleEvent* event) {
    // A box that lets go of the focus drops its selection: no one is there
    // to hear it ("Text unselected.").
    if (event->type() == QAccessible::TextSelectionChanged) {
        auto* widget = qobject_cast<QWidget*>(event->object());
        if (widget && widget != QApplication::focusWidget()) return;
    }
    // No focus is told where the user cannot be.
    if (event->type() == QAccessible::Focus) {
        auto* widget = qobject_cast<QWidget*>(event->object());
        if (widget && OnWindowNotShown(widget)) return;
    }
    if (CaretBeforeFocus(event)) {
        HoldCaret(event);
        return;
    }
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
