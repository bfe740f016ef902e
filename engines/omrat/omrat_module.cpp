// The in-process COM server's four entry points; libomrat.so exports nothing
// else.
#include <dlfcn.h>

#include <cstdlib>

#include "engines/omrat/omrat_ids.h"
#include "engines/omrat/tts_eng_obj.h"
#include "platform/sapi/com_object.h"
#include "platform/sapi/server_registration.h"
#include "platform/text/utf.h"

#define OMRAT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::wstring ModulePath() {
    Dl_info info {};
    if (dladdr(reinterpret_cast<const void*>(&ModulePath), &info) == 0 || !info.dli_fname) return L"";
    char* real = realpath(info.dli_fname, nullptr);
    std::wstring path = kel::text::Utf8ToWide(real ? real : info.dli_fname);
    std::free(real);
    return path;
}

kel::sapi::ServerRegistration Registration() {
    return {CLSID_EloquenceTTSEngine, LIBID_OmratLib, kOmratProgId, kOmratVersionIndependentProgId,
            kOmratDescription,        ModulePath(),   L"both"};
}

} // namespace

OMRAT_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(clsid == CLSID_EloquenceTTSEngine)) return CLASS_E_CLASSNOTAVAILABLE;
    return kel::sapi::ClassFactory<CTTSEngObj>::Create(iid, object);
}

OMRAT_EXPORT HRESULT DllCanUnloadNow() { return kel::sapi::ModuleCount::Count() == 0 ? S_OK : S_FALSE; }

OMRAT_EXPORT HRESULT DllRegisterServer() {
    try {
        return kel::sapi::RegisterServer(Registration());
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

OMRAT_EXPORT HRESULT DllUnregisterServer() {
    try {
        return kel::sapi::UnregisterServer(Registration());
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}
