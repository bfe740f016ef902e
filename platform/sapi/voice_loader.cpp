#include "platform/sapi/voice_loader.h"

#include "platform/files/input_file.h"
#include "platform/sapi/server_registration.h"
#include "platform/sapi/voice_token.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"
#include "platform/win/last_error.h"
#include "platform/win/library.h"
#include "platform/win/registry.h"

namespace kel::sapi {
namespace {

// Whether the classes' store file is there but cannot be read: a class is
// then not known to be unregistered.
bool ClassesStoreRefused() {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &key);
    if (key) RegCloseKey(key);
    return status == ERROR_BADDB;
}

} // namespace

std::wstring UnreadRegistryStore(std::wstring_view instead) {
    // Named as every file that is not read.
    return L"the registry store " +
           text::Utf8ToWide(files::UnreadFileMessage(text::WideToUtf8(win::RegistryStoreRefusedFile()),
                                                     text::WideToUtf8(win::RegistryStoreProblem()))) +
           L"; " + std::wstring(instead);
}

HRESULT CreateVoice(const std::wstring& voice, Voice& out, std::wstring& error) {
    out = Voice();
    HRESULT hr = OpenVoiceToken(voice, out.token.Put());
    if (hr == HRESULT_FROM_WIN32(ERROR_BADDB)) {
        error = UnreadRegistryStore(L"no voice can be found in it");
        return hr;
    }
    if (FAILED(hr) && hr != SPERR_NOT_FOUND) {
        error = text::Format(L"the registry store in {} cannot be read (error {})", win::RegistryFolder(),
                             static_cast<uint32_t>(hr));
        return hr;
    }
    if (FAILED(hr)) {
        error = text::Format(L"no voice named \"{}\" is registered", voice);
        return hr;
    }
    CLSID clsid {};
    hr = GetTokenClsid(out.token.Get(), &clsid);
    if (FAILED(hr)) {
        error = text::Format(L"the voice \"{}\" names no engine class", voice);
        return hr;
    }
    std::wstring module = RegisteredModulePath(clsid);
    if (module.empty()) {
        error = ClassesStoreRefused() ? UnreadRegistryStore(text::Format(
                                            L"the voice's engine class {} cannot be found in it", GuidToString(clsid)))
                                      : text::Format(L"the engine class {} is not registered", GuidToString(clsid));
        return REGDB_E_CLASSNOTREG;
    }
    HMODULE library = LoadLibraryW(module.c_str());
    if (!library) {
        error = text::Format(L"cannot load the engine {}: {}", module, win::LastLibraryError());
        return REGDB_E_CLASSNOTREG;
    }
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(GetProcAddress(library, "DllGetClassObject"));
    if (!getClassObject) {
        error = text::Format(L"the engine {} has no DllGetClassObject", module);
        return REGDB_E_CLASSNOTREG;
    }
    ComPtr<IClassFactory> factory;
    hr = getClassObject(clsid, IID_IClassFactory, factory.PutVoid());
    if (FAILED(hr)) {
        error = text::Format(L"the engine {} has no class factory for {}", module, GuidToString(clsid));
        return hr;
    }
    hr = factory->CreateInstance(nullptr, IID_ISpTTSEngine, out.engine.PutVoid());
    if (FAILED(hr)) {
        error = L"the engine object could not be created";
        return hr;
    }
    ComPtr<ISpObjectWithToken> withToken;
    hr = out.engine->QueryInterface(IID_ISpObjectWithToken, withToken.PutVoid());
    if (FAILED(hr)) {
        error = L"the engine object takes no voice token";
        return hr;
    }
    out.startResult = withToken->SetObjectToken(out.token.Get());
    if (FAILED(out.startResult)) error = L"the engine refused its voice token";
    return out.startResult;
}

} // namespace kel::sapi
