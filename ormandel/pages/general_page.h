#pragma once
// The settings page: the reading options every voice shares (foreign
// language, numbers, reading mode, diacritics) and, for the voice chosen in
// its voice list, pitch, volume, rate, foreign voice and foreign rate. For the
// eSpeak voice it checks and lets the user choose eSpeak's data folder, and it
// writes the eSpeak voice's token when the main dialog asks.
#include <memory>
#include <string>

#include "ormandel/controls/x_slider_ctrl.h"
#include "ormandel/dialog/services.h"
#include "ormandel/main_dialog/pages.h"
#include "platform/sapi/token_store.h"

namespace ormandel {

class CGeneralPage : public SettingsPage {
public:
    // The address the message about missing eSpeak data names.
    static constexpr const wchar_t* kEspeakDownloadPage = L"https://github.com/espeak-ng/espeak-ng/releases";

    // folders: the chooser of Browse; tokens: where the eSpeak voice's token
    // is written. Either may be null (Browse then chooses nothing, the token
    // is not written).
    CGeneralPage(int templateId, Window& frame, ProgramSettings& settings, FolderPicker* folders,
                 kel::sapi::TokenStore* tokens);

    bool RegisterESpeakVoiceToken() override;
    void ToggleProcessMode() override;
    BOOL PreTranslateMessage(Message& message) override;

    // The position in ProgramSettings' voices of the voice the page shows.
    int CurrentVoice() const { return currentVoice_; }
    // 0 normal, 1 written, -1 none chosen.
    int ProcessModeIndex() const { return processMode_; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::unique_ptr<Control> CreateControl(const ControlTemplate& source) override;

private:
    void AddPersianItems();
    void ShowSliderValues();
    void OnVoiceChanged();
    void OnBrowse();
    void OnListChanged();
    void OnProcessModeChanged();
    void OnDiacriticsClicked();
    void OnHScroll(Control* slider);
    // Marks the eSpeak data folder valid when the data is there; otherwise
    // tells the user where to get it. Answers whether it is there.
    bool CheckEspeakData();
    bool BrowseESpeakDataFolder(const std::wstring& preselect, std::wstring& chosen);
    bool IsPersian() const;

    FolderPicker* folders_;
    kel::sapi::TokenStore* tokens_;
    Control* voiceList_ = nullptr;
    int processMode_ = 0;
    CXSliderCtrl* pitch_ = nullptr;
    CXSliderCtrl* volume_ = nullptr;
    CXSliderCtrl* rate_ = nullptr;
    CXSliderCtrl* foreignRate_ = nullptr;
    int currentVoice_ = 0;
};

} // namespace ormandel
