#include "engines/settings/voice_settings.h"

#include <algorithm>
#include <string>

#include "platform/text/ascii_case.h"
#include "platform/win/profile_cache.h"

namespace kel::ini {
namespace {

// A number's text as a message quotes it: longer ones are cut.
constexpr size_t kNumberChars = 65;

// Reads a text into a fixed field, clearing the rest so equal texts compare equal.
template <size_t N>
void ReadField(const CIni& ini, const wchar_t* section, const wchar_t* key, wchar_t (&field)[N]) {
    std::fill(std::begin(field), std::end(field), L'\0');
    ini.ReadText(section, key, field, N, L"");
}

} // namespace

bool ReadVoiceSettings(const CIni& ini, std::wstring_view tokenId, VoiceSettings& s) {
    const kel::win::ProfileReadScope oneReading;
    ReadGeneralSettings(ini, s);

    size_t slash = tokenId.rfind(L'\\');
    std::wstring wanted = kel::text::AsciiLower(slash == std::wstring_view::npos ? tokenId : tokenId.substr(slash + 1));
    for (int n = 0; n < kVoiceSections; ++n) {
        std::wstring section = VoiceSectionName(n);
        if (!ini.HasSection(section.c_str())) continue;
        wchar_t id[kTokenIdChars] = {};
        ini.ReadText(section.c_str(), key::kTokenId, id, kTokenIdChars, nullptr);
        if (kel::text::AsciiLower(id) != wanted) continue;
        const wchar_t* v = section.c_str();
        s.volume = ini.ReadInt(v, key::kVolume, kDefaultSlider);
        s.rate = ini.ReadInt(v, key::kRate, kDefaultSlider);
        s.pitch = ini.ReadInt(v, key::kPitch, kDefaultSlider);
        s.voiceFreq = ini.ReadInt(v, key::kVoiceFreq, 0);
        wchar_t freq[kNumberChars] = {};
        ini.ReadText(v, key::kVoiceFreq, freq, kNumberChars, L"");
        s.voiceFreqText = freq;
        s.eloquenceDefaultRate = ini.ReadInt(v, key::kEloquenceRate, kDefaultEloquenceRate);
        ReadField(ini, v, key::kEnName, s.enName);
        s.foreignVoice = ini.ReadInt(v, key::kForeignVoice, 0);
        return true;
    }
    return false;
}

} // namespace kel::ini
