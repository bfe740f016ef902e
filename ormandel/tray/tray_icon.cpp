#include "ormandel/tray/tray_icon.h"

#include <cwchar>
#include <string>

#include "ormandel/dialog/atoms.h"
#include "ormandel/dialog/string_table.h"

namespace ormandel {
namespace {

// Copies at most size - 1 characters, so the field keeps its terminator.
template <size_t N>
void CopyField(wchar_t (&field)[N], const wchar_t* text) {
    std::wcsncpy(field, text ? text : L"", N - 1);
    field[N - 1] = L'\0';
}

} // namespace

UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

CTrayIcon::CTrayIcon(UINT resourceId, TrayShell* shell) : shell_(shell) {
    data_.id = resourceId;
    menu_ = LoadMenu(static_cast<int>(resourceId));
    menuLoaded_ = menu_.GetMenuItemCount() > 0;
}

CTrayIcon::~CTrayIcon() {
    SetIcon(0, nullptr);
    SetNotificationWnd(nullptr, 0);
}

void CTrayIcon::SetNotificationWnd(Window* window, UINT callbackMessage) {
    data_.window = window;
    data_.callbackMessage = callbackMessage;
    windowHook_.Hook(window);
    Window* top = window ? window->GetTopLevelParent() : nullptr;
    parentHook_.Hook(top && top != window ? top : nullptr);
}

BOOL CTrayIcon::SetIcon(int icon, const wchar_t* tip) {
    const bool shown = data_.icon != 0;
    data_.flags = 0;
    DWORD message = NIM_ADD;
    if (icon) {
        data_.icon = icon;
        data_.flags |= NIF_ICON;
        message = shown ? NIM_MODIFY : NIM_ADD;
    } else {
        if (!shown) return TRUE;
        message = NIM_DELETE;
    }
    if (tip) CopyField(data_.tip, tip);
    if (data_.tip[0]) data_.flags |= NIF_TIP;
    if (data_.callbackMessage && data_.window) data_.flags |= NIF_MESSAGE;
    BOOL result = shell_ ? shell_->NotifyIcon(message, data_) : FALSE;
    if (message == NIM_DELETE || !result) data_.icon = 0;
    return result;
}

BOOL CTrayIcon::SetIconFromResource(UINT resourceId) {
    if (!resourceId) return SetIcon(0, nullptr);
    CopyField(data_.tip, LoadString(resourceId).c_str());
    return SetIcon(static_cast<int>(resourceId), nullptr);
}

Menu* CTrayIcon::GetLanguageMenu() {
    const std::wstring title = std::to_wstring(languageId_);
    for (int i = 0; i < menu_.GetMenuItemCount(); ++i)
        if (menu_.GetMenuString(i, 1024) == title) return menu_.GetSubMenu(i);
    return menu_.GetSubMenu(0);
}

BOOL CTrayIcon::ShowBalloon(const wchar_t* text, const wchar_t* title, UINT timeout, DWORD iconFlags) {
    data_.timeout = timeout;
    data_.infoFlags = iconFlags;
    data_.flags = NIF_INFO;
    CopyField(data_.info, text);
    CopyField(data_.infoTitle, title);
    return shell_ ? shell_->NotifyIcon(NIM_MODIFY, data_) : FALSE;
}

LRESULT CTrayIcon::OnTrayNotification(WPARAM id, LPARAM event) {
    if (id != data_.id || (event != WM_RBUTTONUP && event != WM_LBUTTONDBLCLK) || !menuLoaded_) return 0;
    Menu* popup = GetLanguageMenu();
    if (!popup || !data_.window) return 0;
    if (event == WM_RBUTTONUP) {
        popup->SetDefaultItem(0, TRUE);
        data_.window->SetForegroundWindow();
        if (shell_) shell_->TrackPopupMenu(*popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, *data_.window);
        data_.window->PostMessage(WM_NULL);
    } else {
        data_.window->SendMessage(WM_COMMAND, popup->GetMenuItemID(0), 0);
    }
    return 1;
}

void CTrayIcon::OnTaskBarCreated() {
    int icon = data_.icon;
    data_.icon = 0;
    if (icon) SetIcon(icon, nullptr);
}

LRESULT CTrayIcon::CTrayHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (icon_.data_.callbackMessage && message == icon_.data_.callbackMessage && HookedWindow() == icon_.data_.window)
        icon_.OnTrayNotification(wParam, lParam);
    else if (message == TaskbarCreatedMessage())
        icon_.OnTaskBarCreated();
    return CSubclassWnd::WindowProc(message, wParam, lParam);
}

} // namespace ormandel
