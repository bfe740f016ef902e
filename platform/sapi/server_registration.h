#pragma once
// The registry keys of an in-process COM server, as the ATL registrar writes
// them from a server's registry script:
//   HKCR\<ProgID>                      (default) description, CLSID\(default) class id
//   HKCR\<version-independent ProgID>  (default) description, CLSID, CurVer\(default) ProgID
//   HKCR\CLSID\{class id}              (default) description, ProgID, VersionIndependentProgID,
//                                      InprocServer32 (default) module path + ThreadingModel, TypeLib
#include <string>

#include "platform/sapi/com_types.h"

namespace kel::sapi {

struct ServerRegistration {
    CLSID clsid;
    GUID typeLib;
    std::wstring progId;                   // versioned, e.g. "Name.Class.2"
    std::wstring versionIndependentProgId; // e.g. "Name.Class"
    std::wstring description;
    std::wstring modulePath;
    std::wstring threadingModel;
};

// S_OK, or SELFREG_E_CLASS when a key could not be written (nothing is
// rolled back; a second registration overwrites).
HRESULT RegisterServer(const ServerRegistration& server);
// Removes the three key trees; S_OK also when they were not there.
HRESULT UnregisterServer(const ServerRegistration& server);

// The module path registered for a class id (HKCR\CLSID\{id}\InprocServer32),
// empty when the class is not registered.
std::wstring RegisteredModulePath(const CLSID& clsid);

} // namespace kel::sapi
