#pragma once
// The desktop's notification area as the tray icon reaches it: the icon's
// record given to Shell_NotifyIcon, and a popup menu shown at the pointer.
#include "ormandel/dialog/menu.h"
#include "ormandel/dialog/window.h"

namespace ormandel {

// Shell_NotifyIcon's messages, flags and balloon icons.
constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;
constexpr UINT NIF_MESSAGE = 0x01;
constexpr UINT NIF_ICON = 0x02;
constexpr UINT NIF_TIP = 0x04;
constexpr UINT NIF_INFO = 0x10;
constexpr DWORD NIIF_INFO = 0x01;

// The mouse messages a tray icon reports.
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONUP = 0x0205;

// TrackPopupMenu's flags.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
// Ours: the popup opens at the owner's focused control (asked for from the
// keyboard), not at the pointer.
constexpr UINT kPopupAtFocus = 0x10000;

struct NotifyIconData {
    Window* window = nullptr; // where the callback message goes
    UINT id = 0;
    UINT flags = 0;
    UINT callbackMessage = 0;
    int icon = 0; // the icon resource shown; 0 while none
    wchar_t tip[128] = {};
    wchar_t info[256] = {};
    UINT timeout = 0;
    wchar_t infoTitle[64] = {};
    DWORD infoFlags = 0;
};

class TrayShell {
public:
    virtual ~TrayShell() = default;
    // Adds, changes or removes the icon the record names; for a shown icon,
    // each mouse message goes to the record's window as its callback message
    // (the icon id, the mouse message).
    virtual BOOL NotifyIcon(DWORD message, const NotifyIconData& data) = 0;
    // Shows the popup at the pointer (or, with kPopupAtFocus, at the focused
    // control); the item chosen reaches the owner as WM_COMMAND with its
    // command.
    virtual BOOL TrackPopupMenu(const Menu& popup, UINT flags, Window& owner) = 0;
    // The desktop shows a notification area now (many desktops have none, and
    // one may go away while the program runs).
    virtual bool Available() const { return true; }
};

} // namespace ormandel
