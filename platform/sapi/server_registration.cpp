#include "platform/sapi/server_registration.h"

#include "platform/sapi/registry_values.h"
#include "platform/win/last_error.h"

namespace kel::sapi {
namespace {

std::wstring ClassKey(const CLSID& clsid) { return L"CLSID\\" + GuidToString(clsid); }

} // namespace

HRESULT RegisterServer(const ServerRegistration& s) {
    const std::wstring clsid = GuidToString(s.clsid);
    const std::wstring classKey = ClassKey(s.clsid);
    bool ok = WriteStringValues(HKEY_CLASSES_ROOT, s.progId, {{L"", s.description}}) &&
              WriteStringValues(HKEY_CLASSES_ROOT, s.progId + L"\\CLSID", {{L"", clsid}}) &&
              WriteStringValues(HKEY_CLASSES_ROOT, s.versionIndependentProgId, {{L"", s.description}}) &&
              WriteStringValues(HKEY_CLASSES_ROOT, s.versionIndependentProgId + L"\\CLSID", {{L"", clsid}}) &&
              WriteStringValues(HKEY_CLASSES_ROOT, s.versionIndependentProgId + L"\\CurVer", {{L"", s.progId}}) &&
              WriteStringValues(HKEY_CLASSES_ROOT, classKey, {{L"", s.description}}) &&
              WriteStringValues(HKEY_CLASSES_ROOT, classKey + L"\\ProgID", {{L"", s.progId}}) &&
              WriteStringValues(HKEY_CLASSES_ROOT, classKey + L"\\VersionIndependentProgID",
                                {{L"", s.versionIndependentProgId}}) &&
              WriteStringValues(HKEY_CLASSES_ROOT, classKey + L"\\InprocServer32",
                                {{L"", s.modulePath}, {L"ThreadingModel", s.threadingModel}}) &&
              WriteStringValues(HKEY_CLASSES_ROOT, classKey + L"\\TypeLib", {{L"", GuidToString(s.typeLib)}});
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterServer(const ServerRegistration& s) {
    for (const std::wstring& key : {s.progId, s.versionIndependentProgId, ClassKey(s.clsid)}) {
        LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return SELFREG_E_CLASS;
    }
    return S_OK;
}

std::wstring RegisteredModulePath(const CLSID& clsid) {
    return ReadStringValue(HKEY_CLASSES_ROOT, ClassKey(clsid) + L"\\InprocServer32", L"").value_or(L"");
}

} // namespace kel::sapi
