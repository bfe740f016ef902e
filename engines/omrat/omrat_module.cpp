// The in-process COM server's four entry points; libomrat.so exports nothing
// else.
#include "engines/omrat/omrat_ids.h"
#include "engines/omrat/tts_eng_obj.h"
#include "platform/sapi/inproc_server.h"
#include "platform/win/known_folders.h"

#define OMRAT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

kel::sapi::ServerRegistration Registration() {
    static const char anchor = 0;
    return {
        CLSID_EloquenceTTSEngine,      LIBID_OmratLib, kOmratProgId, kOmratVersionIndependentProgId, kOmratDescription,
        kel::win::ModulePath(&anchor), L"both"};
}

} // namespace

OMRAT_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return kel::sapi::GetServedClassObject<omrat::CTTSEngObj>(CLSID_EloquenceTTSEngine, clsid, iid, object);
}

OMRAT_EXPORT HRESULT DllCanUnloadNow() { return kel::sapi::CanUnloadModule(); }

OMRAT_EXPORT HRESULT DllRegisterServer() { return kel::sapi::RegisterModule(Registration()); }

OMRAT_EXPORT HRESULT DllUnregisterServer() { return kel::sapi::UnregisterModule(Registration()); }
