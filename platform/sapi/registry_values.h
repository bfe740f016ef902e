#pragma once
// Small helpers over the registry store for the COM and SAPI layer: write a
// key's string values in one go, read one string value.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/registry.h"

namespace kel::sapi {

using StringValues = std::vector<std::pair<std::wstring, std::wstring>>;

// Creates root\path and sets each value as REG_SZ (an empty name is the
// default value). False when the key or a value could not be written.
bool WriteStringValues(HKEY root, const std::wstring& path, const StringValues& values);
// A REG_SZ value of root\path; nothing when the key or the value is missing
// or not a string.
std::optional<std::wstring> ReadStringValue(HKEY root, const std::wstring& path, const wchar_t* name);

} // namespace kel::sapi
