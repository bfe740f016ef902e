#include "engines/sembrel/engine/dravik_binding.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/text/utf.h"

namespace sembrel {
namespace {

template <class F>
bool Take(void* library, const char* name, F& slot, std::string& error) {
    dlerror();
    void* symbol = dlsym(library, name);
    if (!symbol) {
        error = std::string("the text-analysis library has no function ") + name;
        return false;
    }
    slot = reinterpret_cast<F>(symbol);
    return true;
}

} // namespace

const DravikExports* BindDravik(const std::wstring& libraryPath, std::string& error) {
    static std::mutex mutex;
    static std::map<std::wstring, std::unique_ptr<DravikExports>> bound;
    std::lock_guard lock(mutex);
    if (auto it = bound.find(libraryPath); it != bound.end()) return it->second.get();

    void* library = dlopen(kel::text::WideToUtf8(libraryPath).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = "cannot load the text-analysis library: " + std::string(why ? why : "unknown reason");
        return nullptr;
    }
    auto exports = std::make_unique<DravikExports>();
    if (!Take(library, "Load", exports->load, error) || !Take(library, "Unload", exports->unload, error) ||
        !Take(library, "SetOptions", exports->setOptions, error) ||
        !Take(library, "ClearWords", exports->clearWords, error) ||
        !Take(library, "RegisterCallback", exports->registerCallback, error) ||
        !Take(library, "ReloadUserDictionary", exports->reloadUserDictionary, error) ||
        !Take(library, "VeskLetter", exports->veskLetter, error) ||
        !Take(library, "VeskWords", exports->veskWords, error) ||
        !Take(library, "VeskWordsDebug", exports->veskWordsDebug, error)) {
        dlclose(library);
        return nullptr;
    }
    return (bound[libraryPath] = std::move(exports)).get();
}

} // namespace sembrel
