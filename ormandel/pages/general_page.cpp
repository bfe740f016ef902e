// The settings page's set-up, data exchange and reading options.
#include "ormandel/pages/general_page.h"

#include "ormandel/dialog/data_exchange.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/resources/resource_ids.h"
#include "platform/win/language_ids.h"

namespace ormandel {
namespace {

// The page's two reading modes: normal, with the predicted intonation, and
// written. The fast modes and the plain normal mode of older files show as
// normal until the user chooses.
constexpr int kReadingModeNormal = 3;
constexpr int kReadingModeWritten = 4;
constexpr int kDiacriticsIgnored = 1;
constexpr int kDiacriticsRead = 2;

// Each slider and the label that shows its value.
constexpr struct {
    int slider, label;
} kSliders[] = {{ids::kPitchSlider, ids::kPitchValue},
                {ids::kVolumeSlider, ids::kVolumeValue},
                {ids::kRateSlider, ids::kRateValue},
                {ids::kForeignRateSlider, ids::kForeignRateValue}};

} // namespace

CGeneralPage::CGeneralPage(int templateId, Window& frame, ProgramSettings& settings, FolderPicker* folders,
                           kel::sapi::TokenStore* tokens)
    : SettingsPage(templateId, frame, settings), folders_(folders), tokens_(tokens) {}

bool CGeneralPage::IsPersian() const { return Settings().languageId == kel::win::kLanguagePersian; }

std::unique_ptr<Control> CGeneralPage::CreateControl(const ControlTemplate& source) {
    if (source.kind == ControlKind::Trackbar) return std::make_unique<CXSliderCtrl>(*this, source);
    return SettingsPage::CreateControl(source);
}

void CGeneralPage::DoDataExchange(DataExchange& dx) {
    SettingsPage::DoDataExchange(dx);
    ProgramSettings& s = Settings();
    DDX_Control(dx, ids::kVoiceList, voiceList_);
    DDX_CBIndex(dx, ids::kDigitsList, s.digits);
    DDX_CBIndex(dx, ids::kProcessModeList, processMode_);
    DDX_CBIndex(dx, ids::kForeignLanguageList, s.foreignLanguage);
    if (currentVoice_ >= 0 && currentVoice_ < static_cast<int>(s.voices.size())) {
        VoiceEntry& voice = s.voices[currentVoice_];
        DDX_CBIndex(dx, ids::kForeignVoiceList, voice.foreignVoice);
        DDX_Slider(dx, ids::kVolumeSlider, voice.volume);
        DDX_Slider(dx, ids::kPitchSlider, voice.pitch);
        DDX_Slider(dx, ids::kRateSlider, voice.rate);
        DDX_Slider(dx, ids::kForeignRateSlider, voice.foreignRate);
    }
    DDX_Control(dx, ids::kPitchSlider, pitch_);
    DDX_Control(dx, ids::kVolumeSlider, volume_);
    DDX_Control(dx, ids::kRateSlider, rate_);
    DDX_Control(dx, ids::kForeignRateSlider, foreignRate_);
}

BOOL CGeneralPage::OnInitDialog() {
    // The English template's items are there already; the values go into the
    // controls before the sliders get their range, which is 0 to 100 already.
    SettingsPage::OnInitDialog();
    ProgramSettings& s = Settings();
    if (voiceList_) {
        for (const VoiceEntry& voice : s.voices) voiceList_->AddString(voice.enName);
        voiceList_->SetCurSel(0);
    }
    if (IsPersian()) AddPersianItems();
    processMode_ = s.systemMode == kReadingModeWritten ? 1 : 0;
    if (Control* list = GetDlgItem(ids::kProcessModeList)) list->SetCurSel(processMode_);
    if (Control* box = GetDlgItem(ids::kIgnoreDiacritics))
        box->SetCheck(s.diacritics == kDiacriticsIgnored ? BST_CHECKED : BST_UNCHECKED);
    UpdateData(TRUE);
    for (CXSliderCtrl* slider : {pitch_, volume_, rate_, foreignRate_}) {
        if (!slider) continue;
        slider->SetRange(0, 100);
        slider->SetPageSize(10);
        slider->SetTicFreq(10);
    }
    ShowSliderValues();
    // List 1019 stays enabled: only a 32-bit Windows had no foreign voices.
    UpdateData(FALSE);
    return TRUE;
}

void CGeneralPage::AddPersianItems() {
    ProgramSettings& s = Settings();
    auto fill = [this](int id, auto&& stringIds, int selection) {
        Control* list = GetDlgItem(id);
        if (!list) return;
        for (unsigned stringId : stringIds) list->AddString(LoadString(stringId));
        list->SetCurSel(selection);
    };
    const unsigned digits[] = {ids::kStrDigitsFirst, ids::kStrDigitsFirst + 1, ids::kStrDigitsFirst + 2};
    fill(ids::kDigitsList, digits, s.digits);
    unsigned languages[10];
    for (unsigned n = 0; n < 10; ++n) languages[n] = ids::kStrForeignLanguageFirst + n;
    fill(ids::kForeignLanguageList, languages, s.foreignLanguage);
    const bool hasVoice = currentVoice_ >= 0 && currentVoice_ < static_cast<int>(s.voices.size());
    fill(ids::kForeignVoiceList, ids::kStrForeignVoices, hasVoice ? s.voices[currentVoice_].foreignVoice : -1);
    const unsigned modes[] = {ids::kStrProcessNormal, ids::kStrProcessWriting};
    fill(ids::kProcessModeList, modes, -1);
}

void CGeneralPage::ShowSliderValues() {
    for (const auto& [sliderId, labelId] : kSliders) {
        auto* slider = dynamic_cast<CXSliderCtrl*>(GetDlgItem(sliderId));
        if (Control* label = GetDlgItem(labelId); slider && label) label->SetWindowText(slider->GetValueText());
    }
}

BOOL CGeneralPage::PreTranslateMessage(Message& message) {
    // Escape closes nothing: every message carrying its key code is used up.
    if (message.wParam == VK_ESCAPE) return TRUE;
    return SettingsPage::PreTranslateMessage(message);
}

BOOL CGeneralPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case ids::kVoiceList: OnVoiceChanged(); return TRUE;
        case ids::kProcessModeList: OnProcessModeChanged(); return TRUE;
        case ids::kDigitsList:
        case ids::kForeignLanguageList:
        case ids::kForeignVoiceList: OnListChanged(); return TRUE;
        default: break;
        }
    } else if (code == BN_CLICKED) {
        switch (id) {
        case ids::kBrowseEspeak: OnBrowse(); return TRUE;
        case ids::kIgnoreDiacritics: OnDiacriticsClicked(); return TRUE;
        default: break;
        }
    }
    return SettingsPage::OnCommand(wParam, lParam);
}

LRESULT CGeneralPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HSCROLL) OnHScroll(reinterpret_cast<Control*>(lParam));
    return SettingsPage::WindowProc(message, wParam, lParam);
}

void CGeneralPage::OnListChanged() {
    // The new index reaches ProgramSettings at the next data exchange.
    SendPageNotice(kNoticeChanged);
}

void CGeneralPage::OnProcessModeChanged() {
    UpdateData(TRUE);
    if (processMode_ == 0)
        Settings().systemMode = kReadingModeNormal;
    else if (processMode_ == 1)
        Settings().systemMode = kReadingModeWritten;
    SendPageNotice(kNoticeChanged);
}

void CGeneralPage::OnDiacriticsClicked() {
    Control* box = GetDlgItem(ids::kIgnoreDiacritics);
    Settings().diacritics = box && box->GetCheck() == BST_CHECKED ? kDiacriticsIgnored : kDiacriticsRead;
    SendPageNotice(kNoticeChanged);
}

void CGeneralPage::OnHScroll(Control* slider) {
    if (!slider) return;
    for (const auto& [sliderId, labelId] : kSliders) {
        if (slider->GetDlgCtrlID() != sliderId) continue;
        if (Control* label = GetDlgItem(labelId); label && dynamic_cast<CXSliderCtrl*>(slider))
            label->SetWindowText(static_cast<CXSliderCtrl*>(slider)->GetValueText());
        // The position reaches the voice at the next data exchange.
        SendPageNotice(kNoticeChanged);
    }
}

void CGeneralPage::ToggleProcessMode() {
    UpdateData(TRUE);
    ++processMode_;
    if (processMode_ > 1) processMode_ = 0;
    Settings().systemMode = processMode_ == 1 ? kReadingModeWritten : kReadingModeNormal;
    UpdateData(FALSE);
}

} // namespace ormandel
