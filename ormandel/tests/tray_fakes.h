#pragma once
// A notification area and a hotkey service that record what the program
// asks of them.
#include <map>
#include <string>
#include <vector>

#include "ormandel/hotkeys/hotkey_service.h"
#include "ormandel/tray/tray_shell.h"

namespace ormandel::fakes {

class FakeTray : public TrayShell {
public:
    struct Call {
        DWORD message;
        NotifyIconData data;
    };
    std::vector<Call> calls;
    // The popups shown: the first item's text and the default position.
    std::vector<std::pair<std::wstring, int>> popups;
    bool fail = false;
    bool available = true; // the desktop shows a notification area

    BOOL NotifyIcon(DWORD message, const NotifyIconData& data) override {
        calls.push_back({message, data});
        return fail ? FALSE : TRUE;
    }
    BOOL TrackPopupMenu(const Menu& popup, UINT, Window&) override {
        popups.emplace_back(popup.GetMenuString(0, 1024), popup.GetDefaultItem());
        return TRUE;
    }
    bool Available() const override { return available; }
    // The balloons shown, in order (an empty text clears one).
    std::vector<std::wstring> Balloons() const {
        std::vector<std::wstring> texts;
        for (const Call& c : calls)
            if (c.data.flags == NIF_INFO) texts.emplace_back(c.data.info);
        return texts;
    }
};

class FakeHotkeys : public HotkeyService {
public:
    // id -> virtual key, for the keys registered now.
    std::map<int, UINT> registered;
    std::vector<int> refused; // ids whose registration fails
    BOOL RegisterHotKey(Window*, int id, UINT modifiers, UINT virtualKey) override {
        for (int r : refused)
            if (r == id) return FALSE;
        if (modifiers != MOD_CONTROL) return FALSE;
        registered[id] = virtualKey;
        return TRUE;
    }
    BOOL UnregisterHotKey(Window*, int id) override { return registered.erase(id) ? TRUE : FALSE; }
    // The id of the key, or 0 when it is not registered.
    int IdOf(UINT virtualKey) const {
        for (const auto& [id, key] : registered)
            if (key == virtualKey) return id;
        return 0;
    }
};

} // namespace ormandel::fakes
