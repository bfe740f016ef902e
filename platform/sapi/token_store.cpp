#include "platform/sapi/token_store.h"

#include "platform/win/last_error.h"

namespace kel::sapi {
namespace {

// The values of one key in order; the key is closed in every case.
bool WriteKey(TokenStore& store, const std::wstring& path, const StringValues& values) {
    HKEY key = store.OpenOrCreateHklmKey(path);
    if (!key) return false;
    for (const auto& [name, value] : values)
        // A failed write has closed the key.
        if (!store.SetRegistryString(key, name, value)) return false;
    store.CloseKey(key);
    return true;
}

} // namespace

HKEY RegistryTokenStore::OpenOrCreateHklmKey(const std::wstring& path) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (status == ERROR_SUCCESS) return key;
    if (status != ERROR_FILE_NOT_FOUND && status != ERROR_NO_MATCH) return nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

bool RegistryTokenStore::SetRegistryString(HKEY key, const std::wstring& name, const std::wstring& value) {
    auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) ==
        ERROR_SUCCESS)
        return true;
    RegCloseKey(key);
    return false;
}

void RegistryTokenStore::CloseKey(HKEY key) { RegCloseKey(key); }

bool WriteVoiceTokenInOrder(TokenStore& store, const VoiceTokenInfo& token) {
    const std::wstring path = std::wstring(kVoiceTokensKey) + L"\\" + token.name;
    StringValues values = {{L"", token.displayName}, {L"CLSID", GuidToString(token.clsid)}};
    values.insert(values.end(), token.values.begin(), token.values.end());
    return WriteKey(store, path, values) && WriteKey(store, path + L"\\Attributes", token.attributes);
}

} // namespace kel::sapi
