#include "engines/omrat/eloquence_registry.h"

#include <cstring>

#include "platform/win/last_error.h"
#include "platform/win/registry.h"

namespace omrat {
namespace {

std::optional<int32_t> ReadFourBytes(HKEY key, const wchar_t* name) {
    BYTE data[4] = {};
    DWORD type = 0, size = sizeof data;
    if (RegQueryValueExW(key, name, nullptr, &type, data, &size) != ERROR_SUCCESS || size != sizeof data)
        return std::nullopt;
    int32_t value = 0;
    std::memcpy(&value, data, sizeof value);
    return value;
}

} // namespace

EloquenceRegistryValues ReadEloquenceRegistry() {
    EloquenceRegistryValues values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEloquenceAttributesKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    values.dialect = ReadFourBytes(key, kSpeakLanguageValue);
    if (values.dialect) values.rateBase = ReadFourBytes(key, kDefaultRateValue);
    RegCloseKey(key);
    return values;
}

} // namespace omrat
