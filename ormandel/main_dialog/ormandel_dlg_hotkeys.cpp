// The main dialog's five hotkeys and the balloons they show.
#include <exception>

#include "ormandel/dialog/app_message_box.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/hotkeys/solar_hijri.h"
#include "ormandel/main_dialog/ormandel_dlg.h"
#include "ormandel/resources/resource_ids.h"
#include "platform/text/utf.h"

namespace ormandel {
namespace {

struct HotkeyKey {
    const wchar_t* atomName;
    UINT virtualKey;
};

constexpr HotkeyKey kHotkeys[kHotkeyCount] = {
    {L"KelmoroOrmandelHotkey1", VK_F12}, // the date
    {L"KelmoroOrmandelHotkey2", VK_F11}, // the reading mode
    {L"KelmoroOrmandelHotkey3", VK_F10}, // the colloquial word list
    {L"KelmoroOrmandelHotkey4", VK_F9},  // the Arabic word list
    {L"KelmoroOrmandelHotkey5", VK_F8},  // the punctuation mode
};

constexpr UINT kBalloonMilliseconds = 1000;
constexpr UINT kBalloonClearMilliseconds = 2000;

std::tm SystemLocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local;
}

std::wstring WordListText(unsigned list, bool on) {
    return LoadString(list) + L" " + LoadString(on ? ids::kStrSwitchedOn : ids::kStrSwitchedOff);
}

} // namespace

void COrmandelDlg::RegisterHotkeys() {
    for (int i = 0; i < kHotkeyCount; ++i) hotkeyIds_[i] = GlobalAddAtomW(kHotkeys[i].atomName);
    // A key another program owns stays with it.
    if (services_.hotkeys)
        for (int i = 0; i < kHotkeyCount; ++i)
            services_.hotkeys->RegisterHotKey(this, hotkeyIds_[i], MOD_CONTROL, kHotkeys[i].virtualKey);
}

void COrmandelDlg::UnregisterHotkeys() {
    if (services_.hotkeys)
        for (ATOM id : hotkeyIds_)
            if (id) services_.hotkeys->UnregisterHotKey(this, id);
    for (ATOM& id : hotkeyIds_) {
        if (id) GlobalDeleteAtom(id);
        id = 0;
    }
}

LRESULT COrmandelDlg::OnHotKey(WPARAM id) {
    try {
        for (int i = 0; i < kHotkeyCount; ++i)
            if (hotkeyIds_[i] && id == hotkeyIds_[i]) {
                RunHotkey(i);
                break;
            }
    } catch (const std::exception& e) {
        AppMessageBox(L"Error in OnHotKey function: " + kel::text::Utf8ToWide(e.what()));
    } catch (...) {
        AppMessageBox(L"unknown error in OnHotKey function!");
    }
    return 0;
}

void COrmandelDlg::RunHotkey(int index) {
    switch (index) {
    case 0: ShowHotkeyBalloon(DateAnnouncement(services_.localTime ? services_.localTime() : SystemLocalTime())); break;
    case 1:
        if (settingsPage_) settingsPage_->ToggleProcessMode();
        SaveAndAnnounce(LoadString(settings_.systemMode == 4 ? ids::kStrProcessWriting : ids::kStrProcessNormal));
        break;
    case 2:
        if (advancedPage_) advancedPage_->ToggleColloquialList();
        SaveAndAnnounce(WordListText(ids::kStrColloquial, settings_.loadAmiyane));
        break;
    case 3:
        if (advancedPage_) advancedPage_->ToggleArabicList();
        SaveAndAnnounce(WordListText(ids::kStrArabic, settings_.loadArabic));
        break;
    case 4: {
        if (advancedPage_) advancedPage_->CyclePunctuationMode();
        // The four modes' names, 317 to 320, in Persian.
        const int32_t mode = settings_.puncs;
        SaveAndAnnounce(mode >= 0 && mode <= 3 ? LoadString(317 + static_cast<unsigned>(mode)) : std::wstring());
        break;
    }
    default: break;
    }
}

void COrmandelDlg::SaveAndAnnounce(const std::wstring& text) {
    // The whole save, the dictionary list included, so that clearing the
    // changed flag loses nothing; a failed save was shown and leaves OK
    // enabled for the change the window now holds.
    if (SaveChanges()) EnableApply(false);
    ShowHotkeyBalloon(text);
}

void COrmandelDlg::ShowHotkeyBalloon(const std::wstring& text) {
    tray_.ShowBalloon(text.c_str(), L"", kBalloonMilliseconds, NIIF_INFO);
    SetTimer(ids::kBalloonTimer, kBalloonClearMilliseconds);
}

void COrmandelDlg::OnTimer(UINT_PTR id) {
    if (id == ids::kTrayWatchTimer) UpdateExitButton();
    if (id != ids::kBalloonTimer) return;
    tray_.ShowBalloon(L"", L"", 0, NIIF_INFO);
    KillTimer(ids::kBalloonTimer);
}

} // namespace ormandel
