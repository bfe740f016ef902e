#pragma once
// The settings program's main window: the page tree and the frame the pages
// sit in, OK, Cancel and the language switch; it owns ProgramSettings, reads
// voices.ini at set-up and writes it back through one save routine.
#include <ctime>
#include <functional>
#include <memory>

#include "engines/settings/ini.h"
#include "engines/settings/program_settings.h"
#include "ormandel/app/autostart.h"
#include "ormandel/dialog/atoms.h"
#include "ormandel/dialog/dialog.h"
#include "ormandel/dialog/services.h"
#include "ormandel/hotkeys/hotkey_service.h"
#include "ormandel/main_dialog/pages.h"
#include "ormandel/tray/tray_icon.h"
#include "platform/win/language_ids.h"

namespace ormandel {

struct MainDialogServices {
    MainDialogParts* parts = nullptr;
    Updater* updater = nullptr;
    // Makes the set-up window the one a second start of the program shows.
    std::function<void(Window&)> publish;
    TrayShell* tray = nullptr;
    HotkeyService* hotkeys = nullptr;
    AutoStart* autoStart = nullptr;
    // The local time the date hotkey announces; the system's when empty.
    std::function<std::tm()> localTime;
};

// WM_CLOSE's first parameter when the program hides its own window (the
// start at logon): hidden even where closing ends the program.
constexpr WPARAM kHideOnly = 1;

// The hotkeys: the date, the reading mode, the colloquial and the Arabic
// word list, the punctuation mode.
constexpr int kHotkeyCount = 5;

class COrmandelDlg : public Dialog {
public:
    COrmandelDlg(int templateId, const MainDialogServices& services);
    ~COrmandelDlg() override;

    void SetShowAtStart(bool show) { showAtStart_ = show; }
    bool ShowAtStart() const { return showAtStart_; }

    // Reads voices.ini into ProgramSettings; a file that is no settings file
    // is first kept aside (and the user told), and a file without any voice
    // section (or no file) gets the installation's default voices. An empty
    // user dictionary is written when there is none. True when at least one
    // voice section was read.
    bool LoadSettings();
    // Writes ProgramSettings to voices.ini; false when the file does not hold
    // what was written.
    bool SaveSettings();
    // The one save of OK, a confirmed exit, the language switch and the
    // hotkeys: collects the pages (registering the eSpeak voice when a page
    // asked for it, and saying so when that failed), applies the punctuation choices, runs beforeWrite, writes
    // voices.ini and then the dictionary list. A failure is shown and leaves
    // OK enabled, so the change can be saved later; false then.
    bool SaveChanges(const std::function<void()>& beforeWrite = {});
    void EnableApply(bool enable);

    ProgramSettings& Settings() { return settings_; }
    CIni& Ini() { return ini_; }
    bool IsDirty() const { return dirty_; }
    bool RestartNeeded() const { return restartNeeded_; }
    bool RegisterVoiceNeeded() const { return registerVoice_; }
    SettingsPage* GetSettingsPage() const { return settingsPage_.get(); }
    AdvancedPage* GetAdvancedPage() const { return advancedPage_.get(); }
    SuggestionPage* GetSuggestionPage() const { return suggestionPage_.get(); }
    bool IsPersian() const { return settings_.languageId == kel::win::kLanguagePersian; }

    CTrayIcon& TrayIcon() { return tray_; }
    // The hotkeys' ids (the atoms of their names), 0 before set-up.
    ATOM HotkeyId(int index) const { return hotkeyIds_[index]; }
    bool AutoStartFlag() const { return autoStart_; }
    // 0 reads whether the program starts at logon; any other mode applies
    // the flag.
    void SetAutoStart(int mode);
    void UpdateAutoStartCheck();

    BOOL PreTranslateMessage(Message& message) override;
    BOOL DestroyWindow() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The English string's text, or the Persian one (the next id) in the
    // Persian interface; shown as a warning that reads in that language.
    std::wstring Text(unsigned englishId) const;
    // A warning unless another icon is given.
    void ShowText(const std::wstring& text, UINT icon = MB_ICONWARNING) const;
    // A voices.ini that is no settings file is kept aside and the user told;
    // false (and said why) when it could not be.
    bool KeepAsideBadSettingsFile(const std::wstring& path, bool& keptAside);
    // Why voices.ini could not be written, in the user's words.
    std::wstring WriteProblem() const;
    // The icon is shown in a notification area that is there now.
    bool TrayAvailable() const;
    // Shift+F10 and the Menu key, the keys of a context menu.
    bool OpensContextMenu(WPARAM key) const;
    // The tray icon's menu opens on the window, with a notification area or
    // without; false where it did not.
    bool ShowTrayMenuHere();
    // OK and Cancel: hidden in the notification area, or without one
    // minimized.
    void PutAway();
    // The Exit button is shown while there is no notification area.
    void UpdateExitButton();
    bool CreatePages();
    void FillPagesTree();
    void ShowPage(Page* page);
    void OnPageSelected(LPARAM data);
    void OnPageNotify(WPARAM code);
    void OnButtonOk();
    void OnButtonCancel();
    void OnSwitchLanguage();
    void OnExit();
    void OnAbout();
    void OnToggleAutoStart();
    void StartUpdates();
    void OnUpdateOutcome(const UpdateOutcome& outcome);
    std::wstring UpdateFailureText(const UpdateOutcome& outcome) const;
    void SetUpTray();
    void RegisterHotkeys();
    void UnregisterHotkeys();
    LRESULT OnHotKey(WPARAM id);
    void RunHotkey(int index);
    // Saves what a hotkey changed and shows the text as a balloon.
    void SaveAndAnnounce(const std::wstring& text);
    void ShowHotkeyBalloon(const std::wstring& text);
    void OnTimer(UINT_PTR id);

    MainDialogServices services_;
    Control* pageTree_ = nullptr;
    bool showAtStart_ = true;
    bool restartNeeded_ = false;
    bool registerVoice_ = false;
    bool dirty_ = false;
    // voices.ini was no settings file and could not be kept aside.
    bool settingsRefused_ = false;
    CIni ini_;
    ProgramSettings settings_;
    std::unique_ptr<SettingsPage> settingsPage_;
    std::unique_ptr<AdvancedPage> advancedPage_;
    std::unique_ptr<SuggestionPage> suggestionPage_;
    CTrayIcon tray_;
    ATOM hotkeyIds_[kHotkeyCount] = {};
    bool autoStart_ = false;
    bool offerShown_ = false;
    std::string offeredVersion_;
};

} // namespace ormandel
