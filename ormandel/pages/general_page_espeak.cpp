// The settings page's voice switching, the eSpeak voice's data folder and its
// token.
#include "engines/settings/espeak_voice_token.h"
#include "ormandel/dialog/app_message_box.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/pages/espeak_folder.h"
#include "ormandel/pages/general_page.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {
namespace {

// The English name that makes a voice the eSpeak voice, in exactly this case.
constexpr const wchar_t* kEspeakVoiceName = L"ESpeak";

} // namespace

void CGeneralPage::OnVoiceChanged() {
    // The sliders and list 1019 still belong to the voice shown so far.
    UpdateData(TRUE);
    currentVoice_ = voiceList_ ? voiceList_->GetCurSel() : -1;
    const ProgramSettings& s = Settings();
    const bool espeak = currentVoice_ >= 0 && currentVoice_ < static_cast<int>(s.voices.size()) &&
                        std::wstring(s.voices[currentVoice_].enName) == kEspeakVoiceName;
    if (Control* browse = GetDlgItem(ids::kBrowseEspeak)) browse->ShowWindow(espeak ? SW_SHOW : SW_HIDE);
    if (espeak) CheckEspeakData();
    UpdateData(FALSE);
    ShowSliderValues();
    UpdateData(FALSE);
    // Choosing a voice changes nothing: no page notice.
}

bool CGeneralPage::CheckEspeakData() {
    if (!EspeakDataIn(Settings().espeakDir).empty()) {
        Settings().espeakDirIsValid = 1;
        return true;
    }
    AppMessageBox(std::wstring(L"Please select the espeak-data folder\nIf you didn't install espeak yet, You can "
                               L"download this folder from ") +
                  kEspeakDownloadPage);
    return false;
}

bool CGeneralPage::BrowseESpeakDataFolder(const std::wstring& preselect, std::wstring& chosen) {
    chosen.clear();
    if (!folders_) return false;
    std::optional<std::wstring> folder = folders_->ChooseFolder(this, L"Please Select espeak-data folder", preselect);
    if (!folder || folder->empty()) return false;
    chosen = *folder;
    return true;
}

void CGeneralPage::OnBrowse() {
    // The chooser opens on the data folder when there is one, else on the
    // folder named so far.
    const std::wstring data = EspeakDataIn(Settings().espeakDir);
    std::wstring chosen;
    if (!BrowseESpeakDataFolder(data.empty() ? Settings().espeakDir : data, chosen)) return;
    const std::wstring folder = EspeakFolderOfChoice(chosen);
    if (!IsStorableEspeakFolder(folder)) {
        AppMessageBox(LoadString(IsPersian() ? ids::kStrFolderRefusedPersian : ids::kStrFolderRefusedEnglish),
                      IsPersian() ? MB_OK | MB_RTLREADING : MB_OK);
        return;
    }
    Settings().espeakDir = folder;
    Settings().espeakDirIsValid = 0;
    CheckEspeakData();
    SendPageNotice(kNoticeRestart);
    SendPageNotice(kNoticeRegisterVoice);
    SendPageNotice(kNoticeChanged);
}

bool CGeneralPage::RegisterESpeakVoiceToken() {
    return tokens_ && kel::sapi::WriteVoiceTokenInOrder(*tokens_, kel::voices::EspeakVoiceToken());
}

} // namespace ormandel
