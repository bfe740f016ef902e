// speak-setup: what an installer does for the build tree. It registers
// Sembrel's engine class (through the engine's own DllRegisterServer) and the
// Dalo and Feru voice tokens in the build's registry store, and writes a
// default voices.ini in the per-user folder when there is none.
#include <cstdio>
#include <string>

#include "apps/speak/default_voices_ini.h"
#include "engines/sembrel/engine/sembrel_ids.h"
#include "platform/ini/voices_ini.h"
#include "platform/sapi/voice_token.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"
#include "platform/win/library.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "speak-setup: %s\n", message.c_str());
    return 1;
}

struct VoiceToken {
    const wchar_t* token;
    const wchar_t* name;
    const wchar_t* database;
    const wchar_t* gender;
};

const VoiceToken kVoices[] = {
    {L"Kelmoro3-Dalo", L"Dalo", L"ir1", L"Male"},
    {L"Kelmoro3-Feru", L"Feru", L"ir3", L"Female"},
};

} // namespace

int main() {
    static const int anchor = 0;
    std::wstring engine = kel::win::ModuleFolder(&anchor) + L"../lib/libsembrel.so";
    HMODULE library = LoadLibraryW(engine.c_str());
    if (!library) return Fail("cannot load the engine: " + kel::win::LastLibraryError());
    auto registerServer = reinterpret_cast<DllRegisterServerFn>(GetProcAddress(library, "DllRegisterServer"));
    if (!registerServer || FAILED(registerServer())) return Fail("the engine could not register its class");

    std::vector<speak::InstalledVoice> installed;
    for (const VoiceToken& v : kVoices) {
        kel::sapi::VoiceTokenInfo token {v.token, std::wstring(L"Kelmoro3 ") + v.name, CLSID_BrovaTTSEngine,
                                         {{L"409", std::wstring(L"Kelmoro3 ") + v.name}, {L"Voice", v.database}},
                                         {{L"Name", v.name}, {L"Gender", v.gender}, {L"Age", L"Adult"},
                                          {L"Language", L"429"}, {L"Vendor", L"Tesgrin"}}};
        if (FAILED(kel::sapi::RegisterVoiceToken(token)))
            return Fail("cannot register the voice token " + kel::text::WideToUtf8(v.token));
        installed.push_back({v.token, v.name});
    }

    std::string error;
    if (!speak::EnsureVoicesIni(kel::ini::VoicesIniPath(), installed, error)) return Fail(error);
    return 0;
}
