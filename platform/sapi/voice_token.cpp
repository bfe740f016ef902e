#include "platform/sapi/voice_token.h"

#include <atomic>
#include <new>

#include "platform/text/ascii_case.h"
#include "platform/win/last_error.h"

namespace kel::sapi {
namespace {

std::wstring TokenKey(const std::wstring& name) { return std::wstring(kVoiceTokensKey) + L"\\" + name; }

// One token: its key is read afresh at every call, as SAPI reads the registry.
class CVoiceToken final : public ISpObjectToken {
public:
    explicit CVoiceToken(std::wstring name) : name_(std::move(name)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ISpObjectToken) {
            *object = static_cast<ISpObjectToken*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return refs_.fetch_add(1) + 1; }
    ULONG Release() override {
        ULONG left = refs_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }

    HRESULT GetId(wchar_t** id) override {
        if (!id) return E_POINTER;
        *id = CoTaskMemStrDup(L"HKEY_LOCAL_MACHINE\\" + TokenKey(name_));
        return *id ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT GetStringValue(const wchar_t* name, wchar_t** value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        auto text = ReadStringValue(HKEY_LOCAL_MACHINE, TokenKey(name_), name ? name : L"");
        if (!text) return SPERR_NOT_FOUND;
        *value = CoTaskMemStrDup(*text);
        return *value ? S_OK : E_OUTOFMEMORY;
    }

private:
    ~CVoiceToken() = default;
    std::atomic<ULONG> refs_ {1};
    std::wstring name_;
};

} // namespace

HRESULT RegisterVoiceToken(const VoiceTokenInfo& t) {
    StringValues values = {{L"", t.displayName}, {L"CLSID", GuidToString(t.clsid)}};
    values.insert(values.end(), t.values.begin(), t.values.end());
    if (!WriteStringValues(HKEY_LOCAL_MACHINE, TokenKey(t.name), values) ||
        !WriteStringValues(HKEY_LOCAL_MACHINE, TokenKey(t.name) + L"\\Attributes", t.attributes))
        return HRESULT_FROM_WIN32(GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED);
    return S_OK;
}

HRESULT RemoveVoiceToken(const std::wstring& name) {
    LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, TokenKey(name).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(status);
}

std::vector<VoiceTokenEntry> ListVoiceTokens() {
    std::vector<VoiceTokenEntry> tokens;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVoiceTokensKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return tokens;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        VoiceTokenEntry entry;
        entry.name.assign(name, length);
        entry.displayName = ReadStringValue(HKEY_LOCAL_MACHINE, TokenKey(entry.name), L"").value_or(L"");
        for (const wchar_t* attribute : kVoiceAttributes)
            if (auto value = ReadStringValue(HKEY_LOCAL_MACHINE, TokenKey(entry.name) + L"\\Attributes", attribute))
                entry.attributes.emplace_back(attribute, *value);
        if (!entry.attributes.empty() && entry.attributes.front().first == std::wstring(L"Name"))
            entry.attributeName = entry.attributes.front().second;
        tokens.push_back(std::move(entry));
    }
    RegCloseKey(key);
    return tokens;
}

HRESULT OpenVoiceToken(const std::wstring& voice, ISpObjectToken** token) {
    if (!token) return E_POINTER;
    *token = nullptr;
    // A store that cannot be read is not a store without the voice.
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVoiceTokensKey, 0, KEY_READ, &key);
    if (opened != ERROR_SUCCESS && opened != ERROR_FILE_NOT_FOUND) return HRESULT_FROM_WIN32(opened);
    if (opened != ERROR_SUCCESS) return SPERR_NOT_FOUND;
    // Token by token, the key's name first and only then its Name attribute:
    // a voice is found without reading what the list shows of every token.
    std::wstring found;
    for (DWORD i = 0; found.empty(); ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const std::wstring entry(name, length);
        if (kel::text::EqualsAsciiNoCase(entry, voice)) {
            found = entry;
            break;
        }
        const auto attributeName = ReadStringValue(HKEY_LOCAL_MACHINE, TokenKey(entry) + L"\\Attributes", L"Name");
        if (attributeName && !attributeName->empty() && kel::text::EqualsAsciiNoCase(*attributeName, voice))
            found = entry;
    }
    RegCloseKey(key);
    if (found.empty()) return SPERR_NOT_FOUND;
    *token = new (std::nothrow) CVoiceToken(found);
    return *token ? S_OK : E_OUTOFMEMORY;
}

HRESULT GetTokenClsid(ISpObjectToken* token, CLSID* clsid) {
    if (!token || !clsid) return E_POINTER;
    wchar_t* text = nullptr;
    HRESULT hr = token->GetStringValue(L"CLSID", &text);
    if (FAILED(hr)) return hr;
    bool ok = GuidFromString(text, clsid);
    CoTaskMemFree(text);
    return ok ? S_OK : E_INVALIDARG;
}

} // namespace kel::sapi
