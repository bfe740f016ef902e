#include "apps/speak/espeak_voice_setup.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "engines/settings/ini.h"
#include "engines/settings/voice_settings.h"
#include "engines/settings/voices_ini.h"
#include "platform/win/profile_cache.h"
#include "platform/text/utf.h"

namespace speak {
namespace {

namespace fs = std::filesystem;

bool IsDataFolder(const fs::path& folder) {
    std::error_code ec;
    for (const char* name : {"phontab", "phonindex", "phondata", "intonations"})
        if (!fs::is_regular_file(folder / name, ec)) return false;
    return true;
}

// The folder above a data folder, which is what the user names.
std::wstring Holder(const fs::path& dataFolder) {
    fs::path folder = dataFolder;
    if (!folder.has_filename()) folder = folder.parent_path();
    return kel::text::Utf8ToWide(folder.parent_path().string());
}

// "Data at: <folder>" from espeak-ng --version.
fs::path ReportedDataFolder() {
    FILE* pipe = popen("espeak-ng --version 2>/dev/null", "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    const std::string marker = "Data at: ";
    size_t at = out.find(marker);
    if (at == std::string::npos) return {};
    std::string folder = out.substr(at + marker.size());
    folder = folder.substr(0, folder.find_first_of("\r\n"));
    while (!folder.empty() && folder.back() == ' ') folder.pop_back();
    return folder;
}

// Debian keeps the data folder beside the library.
fs::path DataBesideLibrary() {
    void* library = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return {};
    fs::path folder;
    Dl_info info {};
    if (void* symbol = dlsym(library, "espeak_Initialize"); symbol && dladdr(symbol, &info) && info.dli_fname)
        folder = fs::path(info.dli_fname).parent_path() / "espeak-ng-data";
    dlclose(library);
    return folder;
}

} // namespace

std::wstring FindEspeakDataFolder() {
    for (const fs::path& candidate : {ReportedDataFolder(), DataBesideLibrary()})
        if (!candidate.empty() && IsDataFolder(candidate)) return Holder(candidate);
    return {};
}

bool EnsureEspeakVoice(const std::wstring& iniPath, const std::wstring& tokenName, const std::wstring& enName,
                       const std::wstring& dataFolder, std::string& error) {
    namespace key = kel::ini::key;
    const kel::win::ProfileReadScope oneReading;
    CIni ini;
    ini.SetFilePath(iniPath.c_str());
    VoiceSettings settings;
    settings.Reset();
    if (!kel::ini::ReadVoiceSettings(ini, tokenName, settings)) {
        int free = 0;
        while (free < kel::ini::kVoiceSections && ini.HasSection(kel::ini::VoiceSectionName(free).c_str())) ++free;
        if (free == kel::ini::kVoiceSections) {
            error = "voices.ini has no free voice section for the eSpeak voice";
            return false;
        }
        const std::wstring section = kel::ini::VoiceSectionName(free);
        const wchar_t* s = section.c_str();
        const bool ok = ini.StoreText(s, key::kTokenId, tokenName.c_str()) &&
                        ini.StoreText(s, key::kEnName, enName.c_str()) &&
                        ini.StoreInt(s, key::kPitch, kel::ini::kDefaultSlider) &&
                        ini.StoreInt(s, key::kVolume, kel::ini::kDefaultSlider) &&
                        ini.StoreInt(s, key::kRate, kel::ini::kDefaultSlider) &&
                        ini.StoreInt(s, key::kEloquenceRate, kel::ini::kDefaultEloquenceRate) &&
                        ini.StoreInt(s, key::kForeignVoice, 0);
        if (!ok) {
            error = "cannot write the eSpeak voice into " + kel::text::WideToUtf8(iniPath);
            return false;
        }
    }
    if (settings.espeakDir.empty() && !dataFolder.empty()) {
        if (!ini.StoreText(key::kGeneral, key::kEspeakDir, dataFolder.c_str()) ||
            !ini.StoreInt(key::kGeneral, key::kEspeakDirIsValid, 1)) {
            error = "cannot write the eSpeak data folder into " + kel::text::WideToUtf8(iniPath);
            return false;
        }
    }
    return true;
}

} // namespace speak
