// A minimal engine server: its object starts only when the token's "Start"
// value is "yes", and reports through its module count what it holds.
#include <cstring>

#include "platform/sapi/com_object.h"
#include "platform/sapi/sapi_interfaces.h"

using kel::sapi::ClassFactory;
using kel::sapi::ModuleCount;

namespace {

constexpr CLSID kTestClass {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

class TestEngine : public ISpTTSEngine, public ISpObjectWithToken {
public:
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {
        if (token_) token_->Release();
    }
    void* InterfaceFor(REFIID iid) {
        if (iid == IID_IUnknown || iid == IID_ISpTTSEngine) return static_cast<ISpTTSEngine*>(this);
        if (iid == IID_ISpObjectWithToken) return static_cast<ISpObjectWithToken*>(this);
        return nullptr;
    }

    HRESULT SetObjectToken(ISpObjectToken* token) override {
        SpGenericSetObjectToken(token, token_);
        wchar_t* start = nullptr;
        bool up = SUCCEEDED(token->GetStringValue(L"Start", &start)) && std::wcscmp(start, L"yes") == 0;
        CoTaskMemFree(start);
        return up ? S_OK : S_FALSE;
    }
    HRESULT GetObjectToken(ISpObjectToken** token) override {
        if (!token) return E_POINTER;
        *token = token_;
        if (token_) token_->AddRef();
        return token_ ? S_OK : S_FALSE;
    }
    HRESULT Speak(DWORD, REFGUID, const WAVEFORMATEX*, const SPVTEXTFRAG* fragments, ISpTTSEngineSite* site) override {
        for (const SPVTEXTFRAG* f = fragments; f; f = f->pNext)
            site->Write(f->pTextStart, f->ulTextLen * sizeof(wchar_t), nullptr);
        return S_OK;
    }
    HRESULT GetOutputFormat(const GUID*, const WAVEFORMATEX*, GUID* id, WAVEFORMATEX** format) override {
        return SpConvertStreamFormatEnum(SPSF_22kHz16BitMono, id, format);
    }

private:
    ISpObjectToken* token_ = nullptr;
};

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!(clsid == kTestClass)) return CLASS_E_CLASSNOTAVAILABLE;
    return ClassFactory<TestEngine>::Create(iid, object);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return ModuleCount::Count() == 0 ? S_OK : S_FALSE;
}
