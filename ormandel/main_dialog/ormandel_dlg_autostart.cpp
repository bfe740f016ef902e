// The main dialog's start at logon: the flag, the tray menu's check mark and
// the user's autostart entry.
#include "ormandel/main_dialog/ormandel_dlg.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {

void COrmandelDlg::SetAutoStart(int mode) {
    AutoStart* store = services_.autoStart;
    if (!store || !store->Open()) return;
    if (mode == 0) {
        if (store->Find()) autoStart_ = true;
        UpdateAutoStartCheck();
        return;
    }
    // The mark follows what the entry became: a failed write leaves the
    // program off, a failed removal on.
    if (autoStart_ && !store->Write()) {
        autoStart_ = false;
        UpdateAutoStartCheck();
    } else if (!autoStart_ && !store->Remove()) {
        autoStart_ = true;
        UpdateAutoStartCheck();
    }
}

void COrmandelDlg::UpdateAutoStartCheck() {
    if (Menu* popup = tray_.GetLanguageMenu())
        popup->CheckMenuItem(ids::kTrayAutoStart, MF_BYCOMMAND | (autoStart_ ? MF_CHECKED : MF_UNCHECKED));
}

void COrmandelDlg::OnToggleAutoStart() {
    autoStart_ = !autoStart_;
    UpdateAutoStartCheck();
    SetAutoStart(1);
}

} // namespace ormandel
