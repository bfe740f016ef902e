// speak-setup: what an installer does for the build tree. It registers
// Sembrel's engine class (through the engine's own DllRegisterServer) and the
// token of every diphone voice of the voice table in the build's registry
// store, and writes a default voices.ini in the per-user folder when there is
// none. It registers Omrat's class and its voice token "Eloquence" too, with
// the dialect and base speed Omrat reads (American English, speed 57) unless
// they are set already. The eSpeak voice's token is the one the settings
// program writes; its voices.ini section and eSpeak's installed data folder
// are added to the user's file when missing. An empty expert dictionary list
// and an empty user dictionary are written beside voices.ini when there are
// none. A set-up that finds every file it reads and writes as it left them
// does nothing (setup_state.h).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/speak/espeak_voice_setup.h"
#include "apps/speak/expert_list_setup.h"
#include "apps/speak/setup_state.h"
#include "dravik/shared/lexicon/expert_dictionary_list.h"
#include "engines/omrat/eloquence_registry.h"
#include "engines/omrat/omrat_ids.h"
#include "engines/sembrel/engine/sembrel_ids.h"
#include "engines/settings/default_voices_ini.h"
#include "engines/settings/espeak_voice_token.h"
#include "engines/settings/user_dictionary.h"
#include "engines/settings/voice_table.h"
#include "engines/settings/voices_ini.h"
#include "platform/files/input_file.h"
#include "platform/sapi/voice_token.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"
#include "platform/win/last_error.h"
#include "platform/win/library.h"
#include "platform/win/profile_cache.h"
#include "platform/win/registry.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "speak-setup: %s\n", message.c_str());
    return 1;
}

bool RegisterServerIn(const std::wstring& path, std::string& error) {
    HMODULE library = LoadLibraryW(path.c_str());
    if (!library) {
        error = "cannot load the engine: " + kel::win::LastLibraryError();
        return false;
    }
    auto registerServer = reinterpret_cast<DllRegisterServerFn>(GetProcAddress(library, "DllRegisterServer"));
    if (!registerServer || FAILED(registerServer())) {
        error = "the engine " + kel::text::WideToUtf8(path) + " could not register its class";
        return false;
    }
    return true;
}

// A 4-byte value the installation brings; one the user has set stays.
bool EnsureDword(HKEY key, const wchar_t* name, DWORD value) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) return true;
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

bool RegisterDiphoneVoice(const kel::voices::VoiceFolder& v) {
    const std::wstring description = L"Kelmoro3 " + v.name;
    kel::sapi::VoiceTokenInfo token {
        v.token,
        description,
        CLSID_BrovaTTSEngine,
        {{L"409", description}, {L"Voice", v.mbrola}},
        {{L"Name", v.name}, {L"Gender", v.gender}, {L"Age", L"Adult"}, {L"Language", L"429"}, {L"Vendor", L"Tesgrin"}}};
    return SUCCEEDED(kel::sapi::RegisterVoiceToken(token));
}

// The token the settings program writes for the eSpeak voice.
bool RegisterEspeakVoice() { return SUCCEEDED(kel::sapi::RegisterVoiceToken(kel::voices::EspeakVoiceToken())); }

int RegisterOmrat(const std::wstring& libFolder) {
    std::string error;
    if (!RegisterServerIn(libFolder + L"libomrat.so", error)) return Fail(error);
    kel::sapi::VoiceTokenInfo token {L"Eloquence",
                                     L"Eloquence English",
                                     CLSID_EloquenceTTSEngine,
                                     {{L"409", L"Eloquence English"}},
                                     {{L"Name", L"Eloquence"},
                                      {L"Gender", L"Male"},
                                      {L"Age", L"Adult"},
                                      {L"Language", L"409"},
                                      {L"Vendor", L"Tesgrin"}}};
    if (FAILED(kel::sapi::RegisterVoiceToken(token))) return Fail("cannot register the voice token Eloquence");
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, omrat::kEloquenceAttributesKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return Fail("cannot write the Eloquence settings");
    bool ok = EnsureDword(key, omrat::kSpeakLanguageValue, 0) && EnsureDword(key, omrat::kDefaultRateValue, 57);
    RegCloseKey(key);
    return ok ? 0 : Fail("cannot write the Eloquence settings");
}

namespace fs = std::filesystem;

// The files of a folder, sorted, that pass keep.
template <typename Keep>
std::vector<fs::path> FilesIn(const fs::path& folder, Keep keep) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (keep(it->path())) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

// What the set-up reads (the engines, the voice table) and writes (the
// registry store, the user's files).
std::vector<fs::path> SetupFiles(const std::wstring& libFolder) {
    const fs::path lib = kel::text::WideToUtf8(libFolder);
    std::vector<fs::path> files {lib / "libsembrel.so", lib / "libomrat.so"};
    for (const fs::path& voice : FilesIn(lib / "voices", [](const fs::path& p) { return fs::is_directory(p); }))
        files.push_back(voice / "voice.ini");
    for (const fs::path& store : FilesIn(kel::text::WideToUtf8(kel::win::RegistryFolder()),
                                         [](const fs::path& p) { return p.extension() == ".reg"; }))
        files.push_back(store);
    for (const std::wstring& user :
         {kel::ini::VoicesIniPath(), LexiconService::ExpertDictionaryListPath(), kel::ini::UserDictionaryPath()})
        files.push_back(kel::text::WideToUtf8(user));
    return files;
}

// Everything an installer does, in the order it does it.
int Setup(const std::wstring& libFolder) {
    std::wstring engine = libFolder + L"libsembrel.so";
    HMODULE library = LoadLibraryW(engine.c_str());
    if (!library) return Fail("cannot load the engine: " + kel::win::LastLibraryError());
    auto registerServer = reinterpret_cast<DllRegisterServerFn>(GetProcAddress(library, "DllRegisterServer"));
    if (!registerServer || FAILED(registerServer())) return Fail("the engine could not register its class");

    const kel::voices::VoiceTable voices = kel::voices::VoiceTable::Read(libFolder);
    for (const std::string& problem : voices.Problems()) std::fprintf(stderr, "speak-setup: %s\n", problem.c_str());
    std::vector<kel::ini::InstalledVoice> installed;
    const kel::voices::VoiceFolder* espeakVoice = nullptr;
    for (const kel::voices::VoiceFolder& v : voices.Voices()) {
        if (v.kind == kel::voices::VoiceKind::Espeak) {
            espeakVoice = &v;
            continue;
        }
        if (!RegisterDiphoneVoice(v)) return Fail("cannot register the voice token " + kel::text::WideToUtf8(v.token));
        installed.push_back(kel::ini::InstalledVoiceOf(v.token, v.name, v.gender));
    }
    if (installed.empty()) return Fail("the voice table beside the engine holds no diphone voice");

    std::string error;
    if (!kel::ini::EnsureVoicesIni(kel::ini::VoicesIniPath(), installed, error)) return Fail(error);
    if (!speak::EnsureExpertDictionaryList(LexiconService::ExpertDictionaryListPath(), error)) return Fail(error);
    if (!kel::ini::EnsureUserDictionary(kel::ini::UserDictionaryPath(), error)) return Fail(error);
    const std::wstring espeakData = speak::FindEspeakDataFolder();
    if (espeakData.empty())
        std::fprintf(stderr, "speak-setup: eSpeak's data was not found; the eSpeak voice speaks through MBROLA.\n");
    if (espeakVoice) {
        if (!RegisterEspeakVoice())
            return Fail("cannot register the voice token " + kel::text::WideToUtf8(espeakVoice->token));
        // A voices.ini that cannot be read is the user's to mend: it is left as
        // it is, and the rest of the set-up goes on.
        const std::wstring ini = kel::ini::VoicesIniPath();
        if (const std::string problem = kel::win::ProfileProblem(ini); !problem.empty())
            std::fprintf(stderr,
                         "speak-setup: %s; the eSpeak voice is not added to it, and the voices speak with the "
                         "installed settings.\n",
                         kel::files::UnreadFileMessage(kel::text::WideToUtf8(ini), problem).c_str());
        else if (!kel::ini::EnsureEspeakVoice(ini, espeakVoice->token, espeakVoice->name, espeakData, error))
            return Fail(error);
    }
    return RegisterOmrat(libFolder);
}

} // namespace

int main() {
    static const int anchor = 0;
    const std::wstring libFolder = kel::win::ModuleFolder(&anchor) + L"../lib/";
    const fs::path record = kel::text::WideToUtf8(kel::win::RegistryFolder()) + "speak-setup.state";
    if (speak::RecordedSetupState(record) == speak::SetupState(SetupFiles(libFolder))) return 0;
    const int status = Setup(libFolder);
    if (status == 0) speak::RecordSetupState(record, speak::SetupState(SetupFiles(libFolder)));
    return status;
}
