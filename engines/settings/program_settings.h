#pragma once
// The settings program's copy of voices.ini: the general keys it knows and
// one entry per voice section, read at start-up and written at every save.
#include <string>
#include <vector>

#include "engines/settings/general_settings.h"
#include "engines/settings/ini.h"
#include "engines/settings/voices_ini.h"

struct VoiceEntry {
    wchar_t enName[kel::ini::kNameChars] = {}; // read, never written back
    int32_t pitch = kel::ini::kDefaultSlider;
    int32_t volume = kel::ini::kDefaultSlider;
    int32_t rate = kel::ini::kDefaultSlider;
    int32_t foreignVoice = 0;
    int32_t foreignRate = kel::ini::kDefaultEloquenceRate;
    // The number of the "voice%d" section the entry was read from; its values
    // are written back there, so gaps in the numbering move nothing.
    int32_t section = -1;
};

struct ProgramSettings : GeneralSettings {
    std::vector<VoiceEntry> voices;
};

namespace kel::ini {

// Reads the general keys and every voice section from "voice0" to "voice11"
// that exists, in that order. True when at least one voice section was read.
bool ReadProgramSettings(const CIni& ini, ProgramSettings& settings);
// Writes the general keys the program knows and the five values of every
// voice, each to the section it came from (an entry without one, to the
// section of its position in the list). "lang_id" is not written here.
void WriteProgramSettings(CIni& ini, const ProgramSettings& settings);

} // namespace kel::ini
