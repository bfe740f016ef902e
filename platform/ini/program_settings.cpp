#include "platform/ini/program_settings.h"

namespace kel::ini {

bool ReadProgramSettings(const CIni& ini, ProgramSettings& s) {
    const wchar_t* g = key::kGeneral;
    s.languageId = ReadLanguageId(ini);
    s.showRestartWarning = ini.ReadFlag(g, key::kJawsWarning, true);
    s.digits = ini.ReadInt(g, key::kDigits, 0);
    s.puncs = ini.ReadInt(g, key::kPuncs, 0);
    s.templates = ini.ReadInt(g, key::kTemplates, 0);
    s.diacritics = ini.ReadInt(g, key::kDiacritics, 0);
    for (int i = 0; i < 3; ++i) s.punctuationMasks[i] = ini.ReadUnsigned(g, key::kPunctuationsRead[i], 0);
    s.colloquialWords = ini.ReadFlag(g, key::kLoadAmiyane, false);
    s.arabicWords = ini.ReadFlag(g, key::kLoadArabic, false);
    s.foreignLanguage = ini.ReadInt(g, key::kForeignLanguage, 0);
    s.readingMode = ini.ReadInt(g, key::kSystemMode, 0);
    wchar_t dir[kEspeakDirChars];
    ini.ReadText(g, key::kEspeakDir, dir, kEspeakDirChars, L"");
    s.espeakDir = dir;
    s.espeakDirIsValid = ini.ReadInt(g, key::kEspeakDirIsValid, 0);

    s.voices.clear();
    for (int n = 0; n < kVoiceSections; ++n) {
        std::wstring section = VoiceSectionName(n);
        const wchar_t* v = section.c_str();
        if (!ini.HasSection(v)) continue;
        VoiceEntry entry;
        ini.ReadText(v, key::kEnName, entry.enName, kNameChars, L"");
        entry.foreignVoice = ini.ReadInt(v, key::kForeignVoice, 0);
        entry.pitch = ini.ReadInt(v, key::kPitch, kDefaultSlider);
        entry.volume = ini.ReadInt(v, key::kVolume, kDefaultSlider);
        entry.rate = ini.ReadInt(v, key::kRate, kDefaultSlider);
        entry.foreignRate = ini.ReadInt(v, key::kEloquenceRate, kDefaultEloquenceRate);
        entry.section = n;
        s.voices.push_back(entry);
    }
    return !s.voices.empty();
}

void WriteProgramSettings(CIni& ini, const ProgramSettings& s) {
    const wchar_t* g = key::kGeneral;
    ini.StoreFlag(g, key::kJawsWarning, s.showRestartWarning);
    ini.StoreInt(g, key::kDigits, s.digits);
    ini.StoreInt(g, key::kPuncs, s.puncs);
    ini.StoreInt(g, key::kTemplates, s.templates);
    ini.StoreInt(g, key::kDiacritics, s.diacritics);
    for (int i = 0; i < 3; ++i) ini.StoreUnsigned(g, key::kPunctuationsRead[i], s.punctuationMasks[i]);
    ini.StoreFlag(g, key::kLoadAmiyane, s.colloquialWords);
    ini.StoreFlag(g, key::kLoadArabic, s.arabicWords);
    ini.StoreInt(g, key::kForeignLanguage, s.foreignLanguage);
    ini.StoreInt(g, key::kSystemMode, s.readingMode);
    ini.StoreText(g, key::kEspeakDir, s.espeakDir.c_str());
    ini.StoreInt(g, key::kEspeakDirIsValid, s.espeakDirIsValid);

    for (size_t k = 0; k < s.voices.size(); ++k) {
        const VoiceEntry& e = s.voices[k];
        int number = e.section >= 0 && e.section < kVoiceSections ? e.section : static_cast<int>(k);
        std::wstring section = VoiceSectionName(number);
        const wchar_t* v = section.c_str();
        ini.StoreInt(v, key::kForeignVoice, e.foreignVoice);
        ini.StoreInt(v, key::kPitch, e.pitch);
        ini.StoreInt(v, key::kVolume, e.volume);
        ini.StoreInt(v, key::kRate, e.rate);
        ini.StoreInt(v, key::kEloquenceRate, e.foreignRate);
    }
}

int32_t ReadLanguageId(const CIni& ini) { return ini.ReadInt(key::kGeneral, key::kLangId, kEnglishLanguageId, 16); }

int32_t WriteSwitchedLanguageId(CIni& ini, int32_t current) {
    int32_t next = current == kEnglishLanguageId ? kPersianLanguageId : kEnglishLanguageId;
    ini.StoreInt(key::kGeneral, key::kLangId, next, 16);
    return next;
}

} // namespace kel::ini
