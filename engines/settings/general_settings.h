#pragma once
// The general section of voices.ini, read in one place for the engine and the
// settings program. Each side uses the keys it owns; a key the other side owns
// is read all the same and never gets in the way.
#include <cstdint>
#include <string>

#include "engines/settings/ini.h"
#include "engines/settings/voices_ini.h"
#include "platform/win/language_ids.h"

struct GeneralSettings {
    int32_t languageId = kel::win::kLanguageEnglish; // "lang_id", the settings program's
    bool showRestartWarning = true;                  // "jaws-warning", the settings program's
    int32_t digits = 0;
    int32_t puncs = 0;
    uint32_t punctuationsRead[3] = {0, 0, 0};
    int32_t templates = 0;      // the settings program keeps it; nothing edits it
    int32_t templateActive = 2; // the engine's; 2 until the file is read
    int32_t diacritics = 0;
    bool loadAmiyane = false; // the colloquial word list
    bool loadArabic = false;  // the Arabic word list
    int32_t foreignLanguage = 0;
    int32_t systemMode = 0;   // the reading mode
    bool doReversing = false; // the engine's; true in a file without it
    bool he2Noqte = false;    // the engine's
    std::wstring espeakDir;   // at most kEspeakDirChars - 1 characters
    int32_t espeakDirIsValid = 0;

    bool operator==(const GeneralSettings&) const = default;
};

namespace kel::ini {

// Reads every key of the general section; a missing or empty key gives the
// file default of voices.ini ("lang_id" 1033, "jaws-warning" and
// "doreversing" true, everything else 0, false or empty).
void ReadGeneralSettings(const CIni& ini, GeneralSettings& settings);
// Writes the keys the settings program owns, in its order ("lang_id" has
// its own writer, the language switch).
void WriteGeneralSettings(CIni& ini, const GeneralSettings& settings);

// "lang_id" alone, hexadecimal: 1033 when missing. The settings program reads
// it before its window exists.
int32_t ReadLanguageId(const CIni& ini);
// Writes the language the switch leads to from current (1065 from 1033,
// otherwise 1033) and returns it.
int32_t WriteSwitchedLanguageId(CIni& ini, int32_t current);

} // namespace kel::ini
