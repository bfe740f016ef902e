#pragma once
// The warning after OK that the screen reader must be started again for the
// changes to take effect, with a box that switches it off for good. The box
// is read only when the warning is closed with OK.
#include "ormandel/dialog/dialog.h"

namespace ormandel {

class CJawsWarningDlg : public Dialog {
public:
    CJawsWarningDlg(int templateId, Window* parent) : Dialog(templateId, parent) {}
    bool DoNotShowAgain() const { return doNotShowAgain_; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    bool doNotShowAgain_ = false;
};

} // namespace ormandel
