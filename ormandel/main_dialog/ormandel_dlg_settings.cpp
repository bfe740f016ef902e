// The main dialog's reading and writing of voices.ini and its save routine.
#include <cstdio>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

#include "engines/settings/settings_file_check.h"
#include "engines/settings/user_dictionary.h"
#include "engines/settings/voices_ini.h"
#include "ormandel/dialog/app_message_box.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/main_dialog/default_voices.h"
#include "ormandel/main_dialog/ormandel_dlg.h"
#include "ormandel/resources/resource_ids.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"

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

std::wstring COrmandelDlg::Text(unsigned englishId) const { return LoadString(englishId, IsPersian()); }

void COrmandelDlg::ShowText(const std::wstring& text, UINT icon) const {
    AppMessageBox(text, IsPersian() ? MB_OK | icon | MB_RTLREADING : MB_OK | icon);
}

bool COrmandelDlg::KeepAsideBadSettingsFile(const std::wstring& path, bool& keptAside) {
    const kel::ini::SettingsFileFault fault = kel::ini::CheckSettingsFile(path);
    if (fault == kel::ini::SettingsFileFault::None) return true;
    // Nothing is read from the file yet: its words are in the window's language.
    settings_.languageId = TemplateId() == ids::kMainPersian ? kel::win::kLanguagePersian : kel::win::kLanguageEnglish;
    const unsigned why = fault == kel::ini::SettingsFileFault::NotText       ? ids::kStrNotTextEnglish
                         : fault == kel::ini::SettingsFileFault::InvalidUtf8 ? ids::kStrNotUtf8English
                                                                             : ids::kStrNoGeneralEnglish;
    std::wstring kept;
    std::string error;
    if (!kel::ini::KeepBadSettingsFile(path, std::time(nullptr), kept, error)) {
        ShowText(kel::text::Format(Text(ids::kStrBadSettingsKeptNotEnglish), Text(why), error));
        settingsRefused_ = true;
        return false;
    }
    ShowText(kel::text::Format(Text(ids::kStrBadSettingsEnglish), Text(why), kept));
    keptAside = true;
    return true;
}

bool COrmandelDlg::LoadSettings() {
    std::wstring path = kel::ini::VoicesIniPath();
    if (path.empty()) AppMessageBox(L"voices.ini not found!");
    ini_.SetFilePath(path.empty() ? nullptr : path.c_str());
    bool keptAside = false;
    if (!path.empty() && !KeepAsideBadSettingsFile(path, keptAside)) return false;
    bool loaded = kel::ini::ReadProgramSettings(ini_, settings_);
    if (!loaded) {
        // No voice section: the installation's default voices, then read again.
        if (path.empty() || !AddDefaultVoices(ini_)) return false;
        // The defaults keep the language the user's windows were in.
        if (keptAside && TemplateId() == ids::kMainPersian)
            ini_.StoreInt(kel::ini::key::kGeneral, kel::ini::key::kLangId, kel::win::kLanguagePersian, 16);
        loaded = kel::ini::ReadProgramSettings(ini_, settings_);
    }
    std::string error;
    if (loaded && !kel::ini::EnsureUserDictionary(kel::ini::UserDictionaryPath(), error))
        std::fprintf(stderr, "ormandel: no empty user dictionary: %s\n", error.c_str());
    return loaded;
}

bool COrmandelDlg::SaveSettings() {
    kel::ini::WriteProgramSettings(ini_, settings_);
    // Each key is a separate write that may fail on its own; the file must
    // now hold every value the program owns.
    ProgramSettings written;
    kel::ini::ReadProgramSettings(ini_, written);
    return SameWrittenValues(settings_, written);
}

std::wstring COrmandelDlg::WriteProblem() const {
    const wchar_t* path = ini_.GetFilePath();
    if (!path) return Text(ids::kStrWriteFailedEnglish);
    const std::string file = kel::text::WideToUtf8(path);
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && ((st.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0))
        return Text(ids::kStrReadOnlyEnglish);
    const std::string folder = file.substr(0, file.find_last_of('/') + 1);
    if (!folder.empty() && ::access(folder.c_str(), W_OK) != 0) return Text(ids::kStrFolderReadOnlyEnglish);
    return Text(ids::kStrWriteFailedEnglish);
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
            // What the file could not take stays in the window, and OK with it.
            EnableApply(true);
            ShowText(kel::text::Format(Text(ids::kStrNotWrittenEnglish), WriteProblem()));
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
