#pragma once
// How the host creates a voice, as SAPI does: voice token -> its "CLSID" ->
// the class's registered module (InprocServer32) -> the module's
// DllGetClassObject -> class factory -> engine object, which is then given
// its token. Modules stay loaded until the process ends.
#include <memory>
#include <string>
#include <string_view>

#include "platform/sapi/com_object.h"
#include "platform/sapi/sapi_interfaces.h"

namespace kel::sapi {

struct Voice {
    ComPtr<ISpObjectToken> token;
    ComPtr<ISpTTSEngine> engine;
    // What SetObjectToken answered: S_OK when the voice came up, S_FALSE
    // when the engine took the token but did not start.
    HRESULT startResult = E_FAIL;
};

// The voice named by its token name or its Attributes\Name. On failure the
// result says why and `error` describes the step that failed.
HRESULT CreateVoice(const std::wstring& voice, Voice& out, std::wstring& error);

// After a registry call failed with ERROR_BADDB: "the registry store <file>
// cannot be read: <why>; <instead>", with the store file and the reason.
std::wstring UnreadRegistryStore(std::wstring_view instead);

} // namespace kel::sapi
