#pragma once
// What a screen reader is told of a web link (HyperLinkLabel): a link, named
// by its text, described by its tooltip (the address), marked traversed once
// opened, with a press action that opens it as a click does. Qt would
// present the label as static text, which a reader does not offer to open.
#include <QAccessibleWidget>

namespace ormandel {

class HyperLinkLabel;

class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(HyperLinkLabel* label);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    HyperLinkLabel* Label() const;
};

} // namespace ormandel
