#pragma once
// What every in-process engine module answers through its four exported entry
// points (DllGetClassObject, DllCanUnloadNow, DllRegisterServer,
// DllUnregisterServer), written once for all of them. None throws.
#include <new>
#include <string>

#include "platform/sapi/com_object.h"
#include "platform/sapi/server_registration.h"

namespace kel::sapi {

// The class factory of Object when clsid is the class the module serves.
template <typename Object>
HRESULT GetServedClassObject(const CLSID& served, REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(clsid == served)) return CLASS_E_CLASSNOTAVAILABLE;
    return ClassFactory<Object>::Create(iid, object);
}

// S_OK when no object or lock of the module is alive.
inline HRESULT CanUnloadModule() { return ModuleCount::Count() == 0 ? S_OK : S_FALSE; }

// Registration that reports a failure (out of memory included) as SELFREG_E_CLASS.
inline HRESULT RegisterModule(const ServerRegistration& server) noexcept {
    try {
        return RegisterServer(server);
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

inline HRESULT UnregisterModule(const ServerRegistration& server) noexcept {
    try {
        return UnregisterServer(server);
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

} // namespace kel::sapi
