#include "ormandel/view/retired_ids.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>

namespace ormandel {
namespace {

// Holds an id; nothing ever asks it anything.
class Placeholder : public QAccessibleInterface {
public:
    bool isValid() const override { return false; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
};

class Retirer : public QObject {
public:
    // Called as an object begins to go, while its interface and those of its
    // children still hold their ids: the placeholder takes the id after the
    // last, which becomes the last. The placeholder before it gives its id
    // back, which is older than the last and so not given again.
    void Retire() {
        const QAccessible::Id next = QAccessible::registerAccessibleInterface(new Placeholder);
        if (held_) QAccessible::deleteAccessibleInterface(held_);
        held_ = next;
    }

private:
    QAccessible::Id held_ = 0;
};

} // namespace

void RetireLastIdWhenGone(QObject* object) {
    static Retirer* retirer = new Retirer;
    QObject::connect(object, &QObject::destroyed, retirer, &Retirer::Retire, Qt::UniqueConnection);
}

} // namespace ormandel
