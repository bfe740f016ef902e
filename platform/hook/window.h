#pragma once
// A window of the desktop: it receives posted messages (PostMessage) and the
// keys that reach it while it has the focus.
#include <cstdint>

#include "platform/hook/hook_export.h"
#include "platform/hook/hook_types.h"

namespace kel::hook {

class KEL_HOOK_API Window {
public:
    virtual ~Window() = default;
    // The keyboard layout of the window's thread (GetKeyboardLayout).
    virtual LayoutId Layout() const = 0;
    virtual void OnMessage(uint32_t message, uint32_t wParam, uint32_t lParam) = 0;
};

} // namespace kel::hook
