// The main dialog's reading and writing of voices.ini and its save routine.
#include "engines/settings/voices_ini.h"
#include "ormandel/dialog/app_message_box.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/main_dialog/default_voices.h"
#include "ormandel/main_dialog/ormandel_dlg.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {
namespace {

// The values the program writes, compared after a save.
bool SameWrittenValues(const ProgramSettings& a, const ProgramSettings& b) {
    if (a.showRestartWarning != b.showRestartWarning || a.digits != b.digits || a.puncs != b.puncs ||
        a.templates != b.templates || a.diacritics != b.diacritics || a.loadAmiyane != b.loadAmiyane ||
        a.loadArabic != b.loadArabic || a.foreignLanguage != b.foreignLanguage || a.systemMode != b.systemMode ||
        a.espeakDir != b.espeakDir || a.espeakDirIsValid != b.espeakDirIsValid || a.voices.size() != b.voices.size())
        return false;
    for (int i = 0; i < 3; ++i)
        if (a.punctuationsRead[i] != b.punctuationsRead[i]) return false;
    for (size_t k = 0; k < a.voices.size(); ++k) {
        const VoiceEntry& x = a.voices[k];
        const VoiceEntry& y = b.voices[k];
        if (x.pitch != y.pitch || x.volume != y.volume || x.rate != y.rate || x.foreignVoice != y.foreignVoice ||
            x.foreignRate != y.foreignRate)
            return false;
    }
    return true;
}

} // namespace

bool COrmandelDlg::LoadSettings() {
    std::wstring path = kel::ini::VoicesIniPath();
    if (path.empty()) AppMessageBox(L"voices.ini not found!");
    ini_.SetFilePath(path.empty() ? nullptr : path.c_str());
    if (kel::ini::ReadProgramSettings(ini_, settings_)) return true;
    // No voice section: the installation's default voices, then read again.
    if (path.empty() || !AddDefaultVoices(ini_)) return false;
    return kel::ini::ReadProgramSettings(ini_, settings_);
}

bool COrmandelDlg::SaveSettings() {
    kel::ini::WriteProgramSettings(ini_, settings_);
    // Each key is a separate write that may fail on its own; the file must
    // now hold every value the program owns.
    ProgramSettings written;
    kel::ini::ReadProgramSettings(ini_, written);
    return SameWrittenValues(settings_, written);
}

bool COrmandelDlg::SaveChanges(const std::function<void()>& beforeWrite) {
    try {
        UpdateData(TRUE);
        if (settingsPage_) {
            settingsPage_->UpdateData(TRUE);
            // The flag stays raised, so a failed registration is tried again
            // at every later save.
            if (registerVoice_ && !settingsPage_->RegisterESpeakVoiceToken())
                AppMessageBox(LoadString(IsPersian() ? ids::kStrTokenFailedPersian : ids::kStrTokenFailedEnglish),
                              IsPersian() ? MB_OK | MB_RTLREADING : MB_OK);
        }
        if (advancedPage_) {
            advancedPage_->UpdateData(TRUE);
            advancedPage_->ApplyPunctuation();
        }
        if (beforeWrite) beforeWrite();
        if (!SaveSettings()) {
            AppMessageBox(L"Unknown Error in saving files is occurred!");
            return false;
        }
        if (advancedPage_ && !advancedPage_->SaveExpertDictionaries())
            AppMessageBox(LoadString(IsPersian() ? ids::kStrDictionaryPersian : ids::kStrDictionaryEnglish));
        return true;
    } catch (...) {
        AppMessageBox(L"Unknown Error in saving files is occurred!");
        return false;
    }
}

} // namespace ormandel
