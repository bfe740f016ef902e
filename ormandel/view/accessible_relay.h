#pragma once
// Every accessibility event of the program passes here on its way to the
// desktop's accessibility bus. Qt reports a tree's own focus right after the
// focus of its current row, so a screen reader would end on the tree and
// never name the row: here a tree's own focus is told as its current row's,
// and not at all when that row has just been told. A widget that lets go of
// the focus is reported focused by Qt too; that is not told. A text box's
// caret moved before its focus is told waits for the focus, which says it.
// No focus is told on a window that is hidden or minimized, nor on one the
// program is putting away.
#include <QAccessible>
#include <functional>

namespace ormandel {

// The first call installs the relay; later ones do nothing.
void InstallAccessibleRelay();

// Tests: the events that would reach the desktop go to the sink instead; an
// empty sink sends them on to the desktop again.
void SetAccessibleSink(std::function<void(QAccessibleEvent*)> sink);

} // namespace ormandel
