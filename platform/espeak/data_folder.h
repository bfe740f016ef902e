#pragma once
// Finds eSpeak's data under the folder a user names: the folder may hold
// "espeak-ng-data" or "espeak-data", or be that data folder itself. eSpeak
// falls back to its own data without a word when a path is wrong, so the
// folder is checked here and a wrong one is refused with a reason.
#include <string>

namespace kel::espeak {

struct DataFolder {
    bool valid = false;
    std::string path;   // the data folder itself (UTF-8), when valid
    std::wstring error; // why the folder was refused, when not valid
};

__attribute__((visibility("default"))) DataFolder ResolveDataFolder(const std::wstring& folder);

} // namespace kel::espeak
