#include "ormandel/main_dialog/default_voices.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engines/settings/default_voices_ini.h"
#include "engines/settings/voice_table.h"
#include "engines/settings/voices_ini.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"

namespace ormandel {
namespace {

// The installation's voices: the voice table beside the engine, which lies
// in "lib/" beside the program's "bin/".
kel::voices::VoiceTable InstalledVoices() {
    static const int anchor = 0;
    return kel::voices::VoiceTable::Read(kel::win::ModuleFolder(&anchor) + L"../lib/");
}

} // namespace

bool AddDefaultVoices(CIni& ini) {
    if (!ini.GetFilePath()) return false;
    const std::wstring path = ini.GetFilePath();
    const kel::voices::VoiceTable table = InstalledVoices();
    std::vector<kel::ini::InstalledVoice> diphone;
    const kel::voices::VoiceFolder* espeak = nullptr;
    for (const kel::voices::VoiceFolder& voice : table.Voices()) {
        if (voice.kind == kel::voices::VoiceKind::Espeak)
            espeak = &voice;
        else
            diphone.push_back(kel::ini::InstalledVoiceOf(voice.token, voice.name, voice.gender));
    }
    if (diphone.empty() && !espeak) return false;

    std::string error;
    std::error_code ec;
    if (!std::filesystem::exists(kel::text::WideToUtf8(path), ec)) {
        if (!kel::ini::EnsureVoicesIni(path, diphone, error)) return false;
    } else {
        namespace key = kel::ini::key;
        for (size_t n = 0; n < diphone.size(); ++n) {
            std::wstring section = kel::ini::VoiceSectionName(static_cast<int>(n));
            if (!ini.StoreText(section.c_str(), key::kTokenId, diphone[n].tokenName.c_str()) ||
                !ini.StoreText(section.c_str(), key::kEnName, diphone[n].enName.c_str()))
                return false;
        }
    }
    // The eSpeak voice's folder is the user's to choose on the settings page.
    return !espeak || kel::ini::EnsureEspeakVoice(path, espeak->token, espeak->name, L"", error);
}

} // namespace ormandel
