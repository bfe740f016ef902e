#pragma once
// The engine's copy of its voices.ini values: the general keys it reads and
// the values of the voice section that belongs to its voice token.
#include <string_view>

#include "platform/ini/ini.h"
#include "platform/ini/voices_ini.h"

struct VoiceSettings {
    // general section
    int32_t digits = 0;
    int32_t templateActive = 2; // 2 until the file is read
    int32_t puncs = 0;
    int32_t diacritics = 0;
    int32_t foreignLanguage = 0;
    uint32_t punctuationsRead[3] = {0, 0, 0};
    bool loadAmiyane = false;
    bool loadArabic = false;
    int32_t systemMode = 0;
    bool doReversing = false;
    bool he2Noqte = false;
    wchar_t espeakDir[kel::ini::kEspeakDirChars] = {};
    int32_t espeakDirIsValid = 0;
    // the voice's own section
    int32_t volume = kel::ini::kDefaultSlider;
    int32_t rate = kel::ini::kDefaultSlider;
    int32_t pitch = kel::ini::kDefaultSlider;
    int32_t voiceFreq = 0;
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
