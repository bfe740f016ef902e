#pragma once
// What a screen reader is told of a widget that passes its focus on (a
// multi-line box's viewport, whose focus proxy is the box): a part of that
// widget that never reports the focus itself. Qt reports the focus of the
// proxy for it too, so a reader would find two focused objects.
#include <QAccessibleWidget>

namespace ormandel {

class ViewportAccessible : public QAccessibleWidget {
public:
    explicit ViewportAccessible(QWidget* widget) : QAccessibleWidget(widget) {}
    QAccessible::State state() const override;
};

} // namespace ormandel
