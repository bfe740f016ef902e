#pragma once
// The engine's copy of its voices.ini values: the general keys and the values
// of the voice section that belongs to its voice token.
#include <string>
#include <string_view>

#include "engines/settings/general_settings.h"
#include "engines/settings/ini.h"
#include "engines/settings/voices_ini.h"

struct VoiceSettings : GeneralSettings {
    // the voice's own section
    int32_t volume = kel::ini::kDefaultSlider;
    int32_t rate = kel::ini::kDefaultSlider;
    int32_t pitch = kel::ini::kDefaultSlider;
    int32_t voiceFreq = 0;
    // "voice_freq" as the file writes it, for a message about its value.
    std::wstring voiceFreqText;
    int32_t eloquenceDefaultRate = kel::ini::kDefaultEloquenceRate;
    wchar_t enName[kel::ini::kNameChars] = {};
    int32_t foreignVoice = 0;

    // The values a voice starts from before the file is read.
    void Reset() { *this = VoiceSettings(); }
    bool operator==(const VoiceSettings&) const = default;
};

namespace kel::ini {

// Reads the general keys (they replace the settings whatever follows), then
// looks through "voice0" to "voice11" for the first section whose "token-id"
// equals the last part of tokenId (after its last backslash), letters A to Z
// compared without regard to case, and reads that section's values. False
// ("not found") when no section matches; the voice values are then kept.
bool ReadVoiceSettings(const CIni& ini, std::wstring_view tokenId, VoiceSettings& settings);

} // namespace kel::ini
