#include "ormandel/dialogs/jaws_warning_dlg.h"

#include "ormandel/dialog/data_exchange.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {

BOOL CJawsWarningDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_SMALL, IDI_WARNING);
    return TRUE;
}

void CJawsWarningDlg::DoDataExchange(DataExchange& dx) {
    Dialog::DoDataExchange(dx);
    DDX_Check(dx, ids::kDoNotShowAgain, doNotShowAgain_);
}

} // namespace ormandel
