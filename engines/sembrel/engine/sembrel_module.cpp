// The in-process COM server's four entry points; libsembrel.so exports
// nothing else.
#include "engines/sembrel/engine/sembrel_ids.h"
#include "engines/sembrel/engine/tts_eng_obj.h"
#include "platform/sapi/inproc_server.h"
#include "platform/win/known_folders.h"

#define SEMBREL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

kel::sapi::ServerRegistration Registration() {
    static const char anchor = 0;
    return {CLSID_BrovaTTSEngine,
            LIBID_SembrelLib,
            kSembrelProgId,
            kSembrelVersionIndependentProgId,
            kSembrelDescription,
            kel::win::ModulePath(&anchor),
            L"both"};
}

} // namespace

SEMBREL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return kel::sapi::GetServedClassObject<sembrel::CTTSEngObj>(CLSID_BrovaTTSEngine, clsid, iid, object);
}

SEMBREL_EXPORT HRESULT DllCanUnloadNow() { return kel::sapi::CanUnloadModule(); }

SEMBREL_EXPORT HRESULT DllRegisterServer() { return kel::sapi::RegisterModule(Registration()); }

SEMBREL_EXPORT HRESULT DllUnregisterServer() { return kel::sapi::UnregisterModule(Registration()); }
