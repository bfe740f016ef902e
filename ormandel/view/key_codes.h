#pragma once
// Qt's keys as the virtual-key codes the model's messages carry.
#include <QKeyEvent>

#include "platform/win/win_types.h"

namespace ormandel {

// 0 for a key the model has no code for (the toolkit alone handles it).
WPARAM VirtualKeyOf(const QKeyEvent& event);

} // namespace ormandel
