// The engine's side of the folder watcher: what a changed file makes it do,
// under the voice object's lock and then the engine lock, so that no reload
// runs while this voice speaks and no dictionary rebuild while any voice of
// the process searches.
#include "engines/sembrel/engine/folder_change.h"

#include <cstdio>
#include <cwctype>
#include <exception>
#include <mutex>
#include <optional>

#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/speak_engine.h"

namespace sembrel {

FolderAction FolderActionFor(const std::wstring& name) {
    std::wstring lower = name;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (lower == L"voices.ini") return FolderAction::ApplySettings;
    if (lower.size() > 4 && lower.ends_with(L".dict")) return FolderAction::ReloadDictionaries;
    if (lower == L"expertdictionarylist.xml") return FolderAction::ReloadDictionariesLater;
    return FolderAction::None;
}

} // namespace sembrel

int CSpeakEngine::OnFolderChanged(const CFileInformation& entry, int kind, void* context) {
    auto* engine = static_cast<CSpeakEngine*>(context);
    // A new file changes nothing until it is written again.
    if (!engine || kind != CFileInformation::kChanged) return 0;
    const sembrel::FolderAction action = sembrel::FolderActionFor(entry.FileName());
    if (action == sembrel::FolderAction::None) return 0;
    try {
        // Waited for outside the locks, so the voice goes on speaking meanwhile.
        if (action == sembrel::FolderAction::ReloadDictionariesLater &&
            !engine->watcher_.Pause(sembrel::kDictionaryListDelayMs))
            return 0;
        std::optional<std::lock_guard<kel::win::CriticalSection>> objectLock;
        if (engine->objectLock_) objectLock.emplace(*engine->objectLock_);
        std::lock_guard engineLock(sembrel::EngineLock());
        if (action == sembrel::FolderAction::ApplySettings)
            engine->ApplySettings();
        else
            engine->ReloadUserDictionary();
    } catch (const std::exception& e) {
        // Outside the locks, so not to the voice's log.
        std::fprintf(stderr, "kelmoro: a folder change was not applied: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "kelmoro: a folder change was not applied\n");
    }
    return 0;
}

void CSpeakEngine::ReloadUserDictionary() {
    std::lock_guard engineLock(sembrel::EngineLock());
    if (voice_.initialised) voice_.dravik.ReloadUserDictionary();
}
