#pragma once
// The program's icon in the notification area: the icon with its tip, the
// popup menu of the language, and balloons. Two hooks, on the notification
// window and on its top-level parent, route the icon's callback message and
// the desktop's "TaskbarCreated" to it.
#include <cstdint>

#include "ormandel/dialog/menu.h"
#include "ormandel/dialog/subclass_wnd.h"
#include "ormandel/tray/tray_shell.h"

namespace ormandel {

// The message a restarted desktop sends: every icon must be added again.
UINT TaskbarCreatedMessage();

class CTrayIcon {
public:
    class CTrayHook : public CSubclassWnd {
    public:
        explicit CTrayHook(CTrayIcon& icon) : icon_(icon) {}
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        CTrayIcon& icon_;
    };

    // The icon id and menu resource; shell may be null (no tray).
    CTrayIcon(UINT resourceId, TrayShell* shell);
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    void SetNotificationWnd(Window* window, UINT callbackMessage);
    // Adds, changes or (icon 0) removes the icon; the tip may be null.
    BOOL SetIcon(int icon, const wchar_t* tip);
    // The icon and tip of that resource id; 0 removes the icon.
    BOOL SetIconFromResource(UINT resourceId);
    void SetLanguage(int32_t languageId) { languageId_ = languageId; }
    // The popup titled with the language id, else the first.
    Menu* GetLanguageMenu();
    BOOL ShowBalloon(const wchar_t* text, const wchar_t* title, UINT timeout, DWORD iconFlags);
    // 1 when the notification was the icon's right click or double click.
    LRESULT OnTrayNotification(WPARAM id, LPARAM event);
    void OnTaskBarCreated();

    const NotifyIconData& Data() const { return data_; }

private:
    TrayShell* shell_;
    NotifyIconData data_;
    Menu menu_;
    bool menuLoaded_ = false;
    int32_t languageId_ = 0;
    CTrayHook windowHook_ {*this};
    CTrayHook parentHook_ {*this};
};

} // namespace ormandel
