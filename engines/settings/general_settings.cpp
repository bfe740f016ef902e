#include "engines/settings/general_settings.h"

#include "platform/win/profile_cache.h"

namespace kel::ini {

void ReadGeneralSettings(const CIni& ini, GeneralSettings& s) {
    const kel::win::ProfileReadScope oneReading;
    const wchar_t* g = key::kGeneral;
    s.languageId = ReadLanguageId(ini);
    s.showRestartWarning = ini.ReadFlag(g, key::kJawsWarning, true);
    s.digits = ini.ReadInt(g, key::kDigits, 0);
    s.puncs = ini.ReadInt(g, key::kPuncs, 0);
    for (int i = 0; i < 3; ++i) s.punctuationsRead[i] = ini.ReadUnsigned(g, key::kPunctuationsRead[i], 0);
    s.templates = ini.ReadInt(g, key::kTemplates, 0);
    s.templateActive = ini.ReadInt(g, key::kTemplateActive, kDefaultTemplateActive);
    s.diacritics = ini.ReadInt(g, key::kDiacritics, 0);
    s.loadAmiyane = ini.ReadFlag(g, key::kLoadAmiyane, false);
    s.loadArabic = ini.ReadFlag(g, key::kLoadArabic, false);
    s.foreignLanguage = ini.ReadInt(g, key::kForeignLanguage, 0);
    s.systemMode = ini.ReadInt(g, key::kSystemMode, kDefaultSystemMode);
    s.doReversing = ini.ReadFlag(g, key::kDoReversing, true);
    s.he2Noqte = ini.ReadFlag(g, key::kHe2Noqte, false);
    wchar_t dir[kEspeakDirChars] = {};
    ini.ReadText(g, key::kEspeakDir, dir, kEspeakDirChars, L"");
    s.espeakDir = dir;
    s.espeakDirIsValid = ini.ReadInt(g, key::kEspeakDirIsValid, 0);
}

void WriteGeneralSettings(CIni& ini, const GeneralSettings& s) {
    const wchar_t* g = key::kGeneral;
    ini.StoreFlag(g, key::kJawsWarning, s.showRestartWarning);
    ini.StoreInt(g, key::kDigits, s.digits);
    ini.StoreInt(g, key::kPuncs, s.puncs);
    ini.StoreInt(g, key::kTemplates, s.templates);
    ini.StoreInt(g, key::kDiacritics, s.diacritics);
    for (int i = 0; i < 3; ++i) ini.StoreUnsigned(g, key::kPunctuationsRead[i], s.punctuationsRead[i]);
    ini.StoreFlag(g, key::kLoadAmiyane, s.loadAmiyane);
    ini.StoreFlag(g, key::kLoadArabic, s.loadArabic);
    ini.StoreInt(g, key::kForeignLanguage, s.foreignLanguage);
    ini.StoreInt(g, key::kSystemMode, s.systemMode);
    ini.StoreText(g, key::kEspeakDir, s.espeakDir.c_str());
    ini.StoreInt(g, key::kEspeakDirIsValid, s.espeakDirIsValid);
}

int32_t ReadLanguageId(const CIni& ini) { return ini.ReadInt(key::kGeneral, key::kLangId, win::kLanguageEnglish, 16); }

int32_t WriteSwitchedLanguageId(CIni& ini, int32_t current) {
    int32_t next = current == win::kLanguageEnglish ? win::kLanguagePersian : win::kLanguageEnglish;
    ini.StoreInt(key::kGeneral, key::kLangId, next, 16);
    return next;
}

} // namespace kel::ini
