#include "engines/settings/program_settings.h"

#include "platform/win/profile_cache.h"

namespace kel::ini {

bool ReadProgramSettings(const CIni& ini, ProgramSettings& s) {
    const kel::win::ProfileReadScope oneReading;
    ReadGeneralSettings(ini, s);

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
    WriteGeneralSettings(ini, s);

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

} // namespace kel::ini
