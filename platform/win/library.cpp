#include "platform/win/library.h"

#include <dlfcn.h>

#include "platform/text/ascii_case.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"
#include "platform/win/last_error.h"

namespace {

thread_local std::string g_lastError;

bool EndsWithDll(const std::wstring& name) {
    if (name.size() < 4) return false;
    return kel::text::EqualsAsciiNoCase(std::wstring_view(name).substr(name.size() - 4), L".dll");
}

std::wstring CallerFolder() {
    static const int anchor = 0;
    return kel::win::ModuleFolder(&anchor);
}

void* Open(const std::wstring& file) {
    void* handle = dlopen(kel::text::WideToUtf8(file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        g_lastError = why ? why : "cannot load " + kel::text::WideToUtf8(file);
    }
    return handle;
}

} // namespace

namespace kel::win {

std::wstring LibraryFileFor(const std::wstring& path) {
    std::wstring p = path;
    for (wchar_t& c : p)
        if (c == L'\\') c = L'/';
    size_t slash = p.rfind(L'/');
    std::wstring folder = slash == std::wstring::npos ? L"" : p.substr(0, slash + 1);
    std::wstring name = slash == std::wstring::npos ? p : p.substr(slash + 1);
    if (EndsWithDll(name)) name = L"lib" + name.substr(0, name.size() - 4) + L".so";
    if (folder.empty() || folder.front() != L'/') folder = CallerFolder() + folder;
    return folder + name;
}

std::string LastLibraryError() { return g_lastError; }

} // namespace kel::win

HMODULE LoadLibraryW(LPCWSTR path) {
    if (!path || !*path) {
        g_lastError = "empty library path";
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::wstring given = path;
    void* handle = Open(kel::win::LibraryFileFor(given));
    if (!handle && given.find_first_of(L"/\\") == std::wstring::npos) {
        std::wstring name = EndsWithDll(given) ? L"lib" + given.substr(0, given.size() - 4) + L".so" : given;
        std::string firstError = g_lastError;
        handle = Open(name);
        if (!handle) g_lastError = firstError + "; " + g_lastError;
    }
    SetLastError(handle ? ERROR_SUCCESS : ERROR_MOD_NOT_FOUND);
    return handle;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(module, name);
    if (!symbol) {
        const char* why = dlerror();
        g_lastError = why ? why : std::string("no function ") + name;
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
    if (!module || dlclose(module) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
