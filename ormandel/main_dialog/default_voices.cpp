#include "ormandel/main_dialog/default_voices.h"

#include <filesystem>
#include <string>
#include <vector>

#include "apps/speak/default_voices_ini.h"
#include "platform/ini/voices_ini.h"
#include "platform/text/utf.h"

namespace ormandel {
namespace {

// As the set-up registers the voice tokens; the eSpeak voice's token is the
// one the settings page writes.
const std::vector<speak::InstalledVoice> kVoices = {
    {L"Kelmoro3-Dalo", L"Dalo"},
    {L"Kelmoro3-Feru", L"Feru"},
    {L"Kelmoro3-ESpeak", L"ESpeak"},
};

} // namespace

bool AddDefaultVoices(CIni& ini) {
    if (!ini.GetFilePath()) return false;
    std::wstring path = ini.GetFilePath();
    std::error_code ec;
    if (!std::filesystem::exists(kel::text::WideToUtf8(path), ec)) {
        std::string error;
        return speak::EnsureVoicesIni(path, kVoices, error);
    }
    namespace key = kel::ini::key;
    for (size_t n = 0; n < kVoices.size(); ++n) {
        std::wstring section = kel::ini::VoiceSectionName(static_cast<int>(n));
        if (!ini.StoreText(section.c_str(), key::kTokenId, kVoices[n].tokenName.c_str()) ||
            !ini.StoreText(section.c_str(), key::kEnName, kVoices[n].enName.c_str()))
            return false;
    }
    return true;
}

} // namespace ormandel
