// The main dialog's set-up and tear-down: settings, pages, page tree, tray
// icon, hotkeys, start at logon and publication for a second start.
#include "ormandel/dialog/app_message_box.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/main_dialog/ormandel_dlg.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {
namespace {

constexpr UINT kTrayWatchMilliseconds = 2000;

} // namespace

BOOL COrmandelDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // Linux has no system menu to extend; the About box stays reachable
    // through command 16 and the tray menu.
    if (!LoadSettings()) {
        if (!settingsRefused_) AppMessageBox(L"No voice is listed in voices.ini! Please install Kelmoro again.");
        EndDialog(IDABORT);
        return FALSE;
    }
    if (Control* frame = GetDlgItem(ids::kPageFrame)) frame->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    if (!CreatePages()) {
        AppMessageBox(L"Ormandel could not set up its pages!");
        EndDialog(IDABORT);
        return FALSE;
    }
    ShowPage(settingsPage_.get());
    FillPagesTree();
    SetUpTray();
    UpdateExitButton();
    SetTimer(ids::kTrayWatchTimer, kTrayWatchMilliseconds);
    RegisterHotkeys();
    EnableApply(false);
    SetAutoStart(0);
    if (services_.publish) services_.publish(*this);
    // Hidden at once, also where closing would end the program.
    if (!showAtStart_) PostMessage(WM_CLOSE, kHideOnly);
    // The date is announced at every start, also hidden in the tray.
    PostMessage(WM_HOTKEY, hotkeyIds_[0], 0);
    StartUpdates();
    return TRUE;
}

bool COrmandelDlg::CreatePages() {
    Control* frame = GetDlgItem(ids::kPageFrame);
    if (!frame || !services_.parts) return false;
    bool persian = IsPersian();
    settingsPage_ = services_.parts->MakeSettingsPage(persian ? ids::kSettingsPagePersian : ids::kSettingsPageEnglish,
                                                      *frame, settings_);
    advancedPage_ = services_.parts->MakeAdvancedPage(persian ? ids::kAdvancedPagePersian : ids::kAdvancedPageEnglish,
                                                      *frame, settings_);
    suggestionPage_ = services_.parts->MakeSuggestionPage(
        persian ? ids::kSuggestionPagePersian : ids::kSuggestionPageEnglish, *frame, settings_);
    for (Page* page : {static_cast<Page*>(settingsPage_.get()), static_cast<Page*>(advancedPage_.get()),
                       static_cast<Page*>(suggestionPage_.get())})
        if (!page || !page->Create()) return false;
    return true;
}

void COrmandelDlg::FillPagesTree() {
    if (!pageTree_) return;
    pageTree_->ModifyStyle(0, TVS_HASLINES | TVS_SINGLEEXPAND);
    // The English names only for exactly 1033; every other language reads
    // the string table's Persian names.
    bool english = settings_.languageId == kel::win::kLanguageEnglish;
    auto name = [english](const wchar_t* text, unsigned id) { return english ? std::wstring(text) : LoadString(id); };
    // The tree has no label: its root's name is its name for screen readers.
    pageTree_->SetWindowText(name(L"Pages", ids::kStrPages));
    HTREEITEM root = pageTree_->InsertItem(name(L"Pages", ids::kStrPages), 0, 0);
    pageTree_->SetItemData(root, -1);
    HTREEITEM settings = pageTree_->InsertItem(name(L"Settings", ids::kStrSettings), 0, 0, root);
    pageTree_->SetItemData(settings, 0);
    pageTree_->SelectItem(settings);
    HTREEITEM advanced = pageTree_->InsertItem(name(L"Advanced", ids::kStrAdvanced), 0, 0, root);
    pageTree_->SetItemData(advanced, 1);
    HTREEITEM suggestions = pageTree_->InsertItem(name(L"Send suggestions", ids::kStrSuggestions), 0, 0, root);
    pageTree_->SetItemData(suggestions, 2);
    pageTree_->Expand(root, TVE_EXPAND);
}

void COrmandelDlg::SetUpTray() {
    tray_.SetNotificationWnd(this, ids::kTrayCallback);
    tray_.SetIcon(ids::kTrayIcon, L"Ormandel");
    tray_.SetLanguage(settings_.languageId);
}

BOOL COrmandelDlg::DestroyWindow() {
    if (!IsWindow()) return FALSE;
    for (Page* page : {static_cast<Page*>(settingsPage_.get()), static_cast<Page*>(advancedPage_.get()),
                       static_cast<Page*>(suggestionPage_.get())})
        if (page) page->DestroyWindow();
    settingsPage_.reset();
    advancedPage_.reset();
    suggestionPage_.reset();
    UnregisterHotkeys();
    if (services_.updater) {
        services_.updater->Cleanup();
        services_.updater->SetOutcomeHandler({});
    }
    return Dialog::DestroyWindow();
}

} // namespace ormandel
