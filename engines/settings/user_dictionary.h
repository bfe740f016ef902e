#pragma once
// The user's own dictionary in the per-user folder, which the library loads
// by itself. The engine's folder watcher reloads it when it changes, not when
// it appears, so the set-up and the settings program create an empty one:
// the user's first word then changes a file the engine already watches.
#include <string>

namespace kel::ini {

// The name settings.xml gives the user dictionary.
constexpr const wchar_t* kUserDictionaryName = L"UserDictionary.dict";

// The per-user folder followed by the name; empty without a per-user folder.
std::wstring UserDictionaryPath();

// Writes an empty dictionary (UTF-16LE, only its byte-order mark) unless a
// file is there. True when a file is there afterwards; false with the reason
// in error.
bool EnsureUserDictionary(const std::wstring& path, std::string& error);

} // namespace kel::ini
