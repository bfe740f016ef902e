#pragma once
// The real desktop behind a Desktop: where the keyboard focus is, and how
// keys and characters reach the windows of other programs. With a back end
// the Desktop's own windows are still reached by their ids (the braille
// program's window); every other window id belongs to the back end.
#include <cstdint>

#include "platform/hook/hook_export.h"
#include "platform/hook/hook_types.h"

namespace kel::hook {

class KEL_HOOK_API DesktopBackEnd {
public:
    virtual ~DesktopBackEnd() = default;
    // The window with the keyboard focus; 0 when none.
    virtual WindowId FocusedWindow() = 0;
    // The keyboard layout in use; 0 when it is none the layer knows.
    virtual LayoutId ForegroundLayout() = 0;
    // PostMessageA to a window of the back end; false when it cannot take it.
    virtual bool PostMessage(WindowId id, uint32_t message, uint32_t wParam, uint32_t lParam) = 0;
    // keybd_event that no hook swallowed: the key goes to the real desktop.
    virtual void InjectKey(uint32_t vk, bool up) = 0;
};

} // namespace kel::hook
