#include "ormandel/view/accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include "ormandel/view/accessible_relay.h"
#include "ormandel/view/announcer.h"
#include "ormandel/view/combo_accessible.h"
#include "ormandel/view/control_widgets.h"
#include "ormandel/view/line_edit_accessible.h"
#include "ormandel/view/link_accessible.h"
#include "ormandel/view/menu_accessible.h"
#include "ormandel/view/menu_item_accessible.h"
#include "ormandel/view/model_tree.h"
#include "ormandel/view/model_tree_accessible.h"
#include "ormandel/view/retired_ids.h"
#include "ormandel/view/viewport_accessible.h"

namespace ormandel {
namespace {

// Asked before Qt's own factory, once for each class of the object from the
// most derived one up.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Every object that gets an interface passes here first.
    if (object) RetireLastIdWhenGone(object);
    // The announcer and the link declare no class of their own to Qt: they
    // come as labels.
    if (className == QLatin1String("QLabel")) {
        if (auto* announcer = dynamic_cast<Announcer*>(object))
            return new QAccessibleWidget(announcer, QAccessible::Notification);
        auto* link = dynamic_cast<HyperLinkLabel*>(object);
        return link ? new LinkAccessible(link) : nullptr;
    }
    if (className == QLatin1String("QComboBox")) return new ComboAccessible(static_cast<QComboBox*>(object));
    if (className == QLatin1String("QLineEdit")) return new LineEditAccessible(static_cast<QLineEdit*>(object));
    if (className == QLatin1String("QMenu"))
        return MenuAccessible::Adopted(object) ? new MenuAccessible(static_cast<QMenu*>(object)) : nullptr;
    if (className == QLatin1String("QAction")) {
        auto* action = static_cast<QAction*>(object);
        auto* menu = qobject_cast<QMenu*>(action->associatedWidgets().value(0));
        return MenuAccessible::Adopted(menu) ? new MenuItemAccessible(menu, action) : nullptr;
    }
    if (className == QLatin1String("QTreeWidget")) {
        auto* tree = dynamic_cast<ModelTree*>(object);
        return tree ? new ModelTreeAccessible(tree) : nullptr;
    }
    if (className == QLatin1String("QWidget")) {
        auto* widget = qobject_cast<QWidget*>(object);
        return widget && widget->focusProxy() ? new ViewportAccessible(widget) : nullptr;
    }
    return nullptr;
}

} // namespace

void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        InstallAccessibleRelay();
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace ormandel
