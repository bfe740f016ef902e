#pragma once
// What the engine does about a changed file of the per-user folder, by its
// name: voices.ini is applied again; a dictionary or the dictionary list
// reloads the dictionaries (the list a second later, once the settings
// program has written the dictionaries it names); anything else is ignored.
#include <string>

namespace sembrel {

enum class FolderAction { None, ApplySettings, ReloadDictionaries, ReloadDictionariesLater };

// name is the file's name without its folder, in any case.
FolderAction FolderActionFor(const std::wstring& name);

// How long the dictionary list waits before the reload.
constexpr unsigned kDictionaryListDelayMs = 1000;

} // namespace sembrel
