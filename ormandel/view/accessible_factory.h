#pragma once
// Has Qt's accessibility present the view's own widgets: a web link as a
// link (LinkAccessible), a widget that passes its focus on as a part that
// never reports it (ViewportAccessible), a drop-down list with its value
// (ComboAccessible), a one-line text box with attribute runs that hold its
// characters (LineEditAccessible), a tree as its rows (ModelTreeAccessible), the
// program's own menus with an on-off item as a check box (MenuAccessible), a
// hidden notice as a notification (Announcer); and passes
// every event through the relay (accessible_relay.h). Qt answers for every
// other widget. No object takes the bus name of one that is gone
// (retired_ids.h).
namespace ormandel {

// The first call installs the factory; later ones do nothing.
void InstallAccessibleFactory();

} // namespace ormandel
