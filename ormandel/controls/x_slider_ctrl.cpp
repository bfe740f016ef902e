#include "ormandel/controls/x_slider_ctrl.h"

namespace ormandel {

std::wstring CXSliderCtrl::GetValueText() const { return std::to_wstring(GetPos()); }

BOOL CXSliderCtrl::PreTranslateMessage(Message& message) {
    if (message.message == WM_KEYDOWN) {
        if (message.wParam == VK_NEXT)
            message.wParam = VK_PRIOR;
        else if (message.wParam == VK_PRIOR)
            message.wParam = VK_NEXT;
    }
    return Control::PreTranslateMessage(message);
}

} // namespace ormandel
