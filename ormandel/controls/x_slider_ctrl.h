#pragma once
// The trackbar of the settings page's pitch, volume and rate: a standard
// trackbar whose Page Up and Page Down keys are swapped (so Page Up raises the
// value), and its position as text for the value labels.
#include <string>

#include "ormandel/dialog/control.h"

namespace ormandel {

class CXSliderCtrl : public Control {
public:
    using Control::Control;
    // The position as "%d" writes it.
    std::wstring GetValueText() const;
    // Swaps VK_NEXT and VK_PRIOR of a WM_KEYDOWN in the message itself.
    BOOL PreTranslateMessage(Message& message) override;
};

} // namespace ormandel
