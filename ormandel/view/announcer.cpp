#include "ormandel/view/announcer.h"

#include <QPointer>
#include <QTimer>

namespace ormandel {

Announcer::Announcer(QWidget* window) : QLabel(window) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

void Announcer::Say(QWidget* window, const QString& text) {
    if (!window || text.isEmpty()) return;
    auto* announcer = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcer) announcer = new Announcer(window);
    QTimer::singleShot(0, announcer, [announcer = QPointer<Announcer>(announcer), text] {
        if (announcer) announcer->Show(text);
    });
}

void Announcer::Show(const QString& text) {
    // A screen reader speaks a notification when it comes into view: hidden
    // first, it comes into view again for every word.
    hide();
    setText(text);
    setAccessibleName(text);
    show();
}

} // namespace ormandel
