#include "platform/win/known_folders.h"

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/utf.h"

namespace kel::win {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::wstring WithSlash(const std::string& dir) {
    std::wstring w = text::Utf8ToWide(dir);
    if (!w.empty() && w.back() != L'/') w += L'/';
    return w;
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir ? pw->pw_dir : "";
    return "";
}

} // namespace

std::wstring PerUserFolder() {
    std::string own = Env("KELMORO_USER_DIR");
    if (!own.empty()) return WithSlash(own);
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return WithSlash(xdg + "/Kelmoro");
    std::string home = HomeFolder();
    if (home.empty()) return L"";
    return WithSlash(home + "/.local/share/Kelmoro");
}

std::wstring TempFolder() {
    // A relative TMPDIR would put files in whatever the current folder is.
    std::string tmp = Env("TMPDIR");
    if (!tmp.empty() && tmp.front() == '/') return WithSlash(tmp);
    std::string dir = "/tmp/kelmoro-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return L"";
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
        return L"";
    return WithSlash(dir);
}

std::wstring ModulePath(const void* address) {
    Dl_info info {};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return L"";
    char* real = realpath(info.dli_fname, nullptr);
    std::string path = real ? real : info.dli_fname;
    std::free(real);
    return text::Utf8ToWide(path);
}

std::wstring ModuleFolder(const void* address) { return FolderOf(ModulePath(address)); }

std::wstring FolderOf(const std::wstring& path) {
    size_t at = path.find_last_of(L"/\\");
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at + 1);
}

} // namespace kel::win
