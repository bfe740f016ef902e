#pragma once
// The pages the main dialog places in its frame, behind the interfaces the
// main dialog and the hotkeys use, and the factory that makes them (with the
// small modal dialogs the main dialog runs). Each page changes the main
// dialog's ProgramSettings in place and tells the main window by the page
// notice.
#include <memory>

#include "engines/settings/program_settings.h"
#include "ormandel/dialog/dialog.h"
#include "ormandel/updates/update_outcome.h"

namespace ormandel {

// The page notice and its codes.
constexpr UINT kPageNotice = WM_USER + 1;
constexpr WPARAM kNoticeChanged = 0;
constexpr WPARAM kNoticeRestart = 1;
constexpr WPARAM kNoticeRegisterVoice = 2;

class Page : public Dialog {
public:
    Page(int templateId, Window& frame, ProgramSettings& settings);
    ProgramSettings& Settings() const { return settings_; }
    // WM_USER+1 with the code, sent to the thread's main window.
    void SendPageNotice(WPARAM code);

private:
    ProgramSettings& settings_;
};

class SettingsPage : public Page {
public:
    using Page::Page;
    // Writes the eSpeak voice's token; true when every write succeeded.
    virtual bool RegisterESpeakVoiceToken() = 0;
    // The reading-mode hotkey: normal becomes written, anything else normal.
    virtual void ToggleProcessMode() = 0;
};

class AdvancedPage : public Page {
public:
    using Page::Page;
    // Stores the custom punctuation choices into ProgramSettings.
    virtual void ApplyPunctuation() = 0;
    // Writes the dictionary list when it changed; false after a failure.
    virtual bool SaveExpertDictionaries() = 0;
    // The hotkeys' switches: the colloquial and the Arabic word list on or
    // off, and the punctuation mode on to the next (0, 1, 2, 3, 0...). Each
    // shows the new state; the caller saves.
    virtual void ToggleColloquialList() = 0;
    virtual void ToggleArabicList() = 0;
    virtual void CyclePunctuationMode() = 0;
};

class SuggestionPage : public Page {
public:
    using Page::Page;
    virtual void ClearText() = 0;
};

class MainDialogParts {
public:
    virtual ~MainDialogParts() = default;
    virtual std::unique_ptr<SettingsPage> MakeSettingsPage(int templateId, Window& frame,
                                                           ProgramSettings& settings) = 0;
    virtual std::unique_ptr<AdvancedPage> MakeAdvancedPage(int templateId, Window& frame,
                                                           ProgramSettings& settings) = 0;
    virtual std::unique_ptr<SuggestionPage> MakeSuggestionPage(int templateId, Window& frame,
                                                               ProgramSettings& settings) = 0;
    // Runs the restart warning from the template; true when its "do not show
    // again" box was ticked and it was closed with OK.
    virtual bool RunRestartWarning(int templateId) = 0;
    virtual void RunAbout(int templateId, int languageId) = 0;
    // Runs the dialog that offers a newer version.
    virtual void RunUpdateOffer(int templateId, const UpdateOutcome& offer) = 0;
};

} // namespace ormandel
