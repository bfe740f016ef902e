#pragma once
// How the engine reaches the text-analysis library's exports. libdravik.so is
// opened from the engine's own folder with RTLD_LOCAL and its nine functions
// are taken with dlsym on that handle, so they come from that library alone:
// a function of the same name in the host program or in any library loaded
// before (on Linux a global symbol would otherwise take the place of an
// imported one) can never answer in their place. The library stays loaded
// until the process ends, like the analysis handle it holds.
#include <string>

#include "dravik/dravik.h"

namespace sembrel {

struct DravikExports {
    decltype(&::Load) load = nullptr;
    decltype(&::Unload) unload = nullptr;
    decltype(&::SetOptions) setOptions = nullptr;
    decltype(&::ClearWords) clearWords = nullptr;
    decltype(&::RegisterCallback) registerCallback = nullptr;
    decltype(&::ReloadUserDictionary) reloadUserDictionary = nullptr;
    decltype(&::VeskLetter) veskLetter = nullptr;
    decltype(&::VeskWords) veskWords = nullptr;
    decltype(&::VeskWordsDebug) veskWordsDebug = nullptr;
};

// The exports of the library at that path, bound once per path for the
// process; null with a reason in error when the library or one of the nine
// functions is missing.
const DravikExports* BindDravik(const std::wstring& libraryPath, std::string& error);

} // namespace sembrel
