// The main dialog's messages and commands.
#include "ormandel/main_dialog/ormandel_dlg.h"

#include "ormandel/dialog/app_message_box.h"
#include "ormandel/dialog/data_exchange.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/hotkeys/hotkey_service.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {

COrmandelDlg::COrmandelDlg(int templateId, const MainDialogServices& services)
    : Dialog(templateId, nullptr), services_(services), tray_(ids::kTrayIcon, services.tray) {}

COrmandelDlg::~COrmandelDlg() { DestroyWindow(); }

void COrmandelDlg::DoDataExchange(DataExchange& dx) {
    Dialog::DoDataExchange(dx);
    DDX_Control(dx, ids::kPageTree, pageTree_);
}

BOOL COrmandelDlg::PreTranslateMessage(Message& message) {
    // Escape closes nothing: every message carrying its key code is used up.
    if (message.wParam == VK_ESCAPE) return TRUE;
    if (message.message == WM_KEYDOWN && OpensContextMenu(message.wParam) && ShowTrayMenuHere()) return TRUE;
    return Dialog::PreTranslateMessage(message);
}

void COrmandelDlg::EnableApply(bool enable) {
    dirty_ = enable;
    if (Control* ok = GetDlgItem(ids::kOk)) ok->EnableWindow(enable);
}

LRESULT COrmandelDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // Hidden, the program lives on in the notification area; without one
        // closing is the way to end it.
        if (TrayAvailable() || wParam == kHideOnly)
            ShowWindow(SW_HIDE);
        else
            OnExit();
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == ids::kSysAbout) {
            OnAbout();
            return 0;
        }
        break;
    case WM_HELP: SendMessage(WM_COMMAND, ids::kHelp, 0); return TRUE;
    case kPageNotice: OnPageNotify(wParam); return 0;
    case WM_HOTKEY: return OnHotKey(wParam);
    case WM_TIMER: OnTimer(wParam); break;
    // The tray icon's hook has handled its notifications already.
    case ids::kTrayCallback: return 0;
    default: break;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

BOOL COrmandelDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case ids::kSwitchLanguage: OnSwitchLanguage(); return TRUE;
    case ids::kOk: OnButtonOk(); return TRUE;
    case ids::kCancel: OnButtonCancel(); return TRUE;
    case ids::kTrayAbout: OnAbout(); return TRUE;
    case ids::kTrayExit:
    case ids::kExit: OnExit(); return TRUE;
    case ids::kTrayOpen: ShowWindow(SW_SHOW); return TRUE;
    case ids::kTrayAutoStart: OnToggleAutoStart(); return TRUE;
    case ids::kTrayUpdate:
        if (services_.updater) services_.updater->CheckUpdateWithoutUi();
        return TRUE;
    default: return Dialog::OnCommand(wParam, lParam);
    }
}

BOOL COrmandelDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (wParam == ids::kPageTree && header && header->code == TVN_SELCHANGED) {
        OnPageSelected(reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.lParam);
        *result = 0;
        return TRUE;
    }
    return Dialog::OnNotify(wParam, lParam, result);
}

bool COrmandelDlg::OpensContextMenu(WPARAM key) const {
    const GuiThread::KeyModifiers keys = GuiThread::Current().Modifiers();
    return (key == VK_APPS && !keys.shift && !keys.control && !keys.alt) ||
           (key == VK_F10 && keys.shift && !keys.control && !keys.alt);
}

bool COrmandelDlg::ShowTrayMenuHere() {
    // Also with a notification area: its icon takes only the pointer, and
    // the menu holds what the window does not (About, Update, Exit).
    if (!services_.tray) return false;
    Menu* popup = tray_.GetLanguageMenu();
    if (!popup) return false;
    popup->SetDefaultItem(0, TRUE);
    return services_.tray->TrackPopupMenu(*popup, kPopupAtFocus, *this);
}

void COrmandelDlg::PutAway() {
    // Without a notification area a hidden window could not be found again:
    // minimized, Alt+Tab still reaches it.
    ShowWindow(TrayAvailable() ? SW_HIDE : SW_MINIMIZE);
}

bool COrmandelDlg::TrayAvailable() const {
    return services_.tray && services_.tray->Available() && tray_.Data().icon != 0;
}

void COrmandelDlg::UpdateExitButton() {
    if (Control* exit = GetDlgItem(ids::kExit)) {
        const bool show = !TrayAvailable();
        if (show != static_cast<bool>(exit->GetStyle() & WS_VISIBLE)) exit->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

void COrmandelDlg::OnPageNotify(WPARAM code) {
    switch (code) {
    case kNoticeChanged: EnableApply(true); break;
    case kNoticeRestart: restartNeeded_ = true; break;
    case kNoticeRegisterVoice: registerVoice_ = true; break;
    default: break;
    }
}

void COrmandelDlg::OnPageSelected(LPARAM data) {
    if (data == -1) data = 0;
    Page* pages[] = {settingsPage_.get(), advancedPage_.get(), suggestionPage_.get()};
    if (data < 0 || data > 2) return;
    for (Page* page : pages)
        if (page && page != pages[data]) page->ShowWindow(SW_HIDE);
    ShowPage(pages[data]);
}

void COrmandelDlg::ShowPage(Page* page) {
    if (!page) return;
    page->ShowWindow(SW_SHOWNORMAL);
    page->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    page->ModifyStyle(0, WS_GROUP | WS_TABSTOP);
    page->SetWindowPos(0, 0);
}

void COrmandelDlg::OnButtonOk() {
    try {
        bool saved = SaveChanges([this] {
            if (suggestionPage_) suggestionPage_->ClearText();
            if (settings_.showRestartWarning && services_.parts &&
                services_.parts->RunRestartWarning(IsPersian() ? ids::kWarningPersian : ids::kWarningEnglish))
                settings_.showRestartWarning = false;
        });
        // A failed write leaves OK enabled and the window as it was.
        if (!saved) return;
        EnableApply(false);
        if (restartNeeded_) AppMessageBox(LoadString(IsPersian() ? ids::kStrRestartPersian : ids::kStrRestartEnglish));
        PutAway();
        UpdateData(TRUE);
    } catch (...) {
        AppMessageBox(L"Unknown Error in saving files is occurred!");
    }
}

void COrmandelDlg::OnButtonCancel() {
    // What the pages already stored in ProgramSettings stays there.
    UpdateData(FALSE);
    if (settingsPage_) settingsPage_->UpdateData(FALSE);
    if (advancedPage_) advancedPage_->UpdateData(FALSE);
    if (suggestionPage_) suggestionPage_->ClearText();
    EnableApply(false);
    PutAway();
}

void COrmandelDlg::OnSwitchLanguage() {
    if (Control* button = GetDlgItem(ids::kSwitchLanguage)) button->EnableWindow(false);
    int32_t next = kel::ini::WriteSwitchedLanguageId(ini_, settings_.languageId);
    if (kel::ini::ReadLanguageId(ini_) != next) {
        AppMessageBox(L"Unknown Error in saving files is occurred!");
        if (Control* button = GetDlgItem(ids::kSwitchLanguage)) button->EnableWindow(true);
        return;
    }
    MessageBox(L"Ormandel program now closed! Please run it again!", GuiThread::Current().ProgramName(), MB_OK);
    EnableApply(true);
    if (!SaveChanges()) return;
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void COrmandelDlg::OnExit() {
    if (dirty_) {
        int answer = MessageBox(LoadString(ids::kStrSaveChanges), L"Ormandel", MB_YESNOCANCEL);
        if (answer == IDYES) {
            // A save that failed was shown; the program keeps running so
            // nothing is lost.
            if (!SaveChanges()) return;
        } else if (answer != IDNO) {
            return;
        }
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void COrmandelDlg::OnAbout() {
    if (services_.parts)
        services_.parts->RunAbout(IsPersian() ? ids::kAboutPersian : ids::kAboutEnglish, settings_.languageId);
}

} // namespace ormandel
