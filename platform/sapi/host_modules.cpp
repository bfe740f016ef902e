#include "platform/sapi/host_modules.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/text/utf.h"

namespace kel::sapi {
namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return s;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool InList(const std::string& list, const std::string& wanted) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find_first_of(";,", start);
        if (end == std::string::npos) end = list.size();
        if (Lower(list.substr(start, end - start)) == wanted) return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool IsModuleLoaded(const wchar_t* name) {
    if (!name || !*name) return false;
    std::string wanted = Lower(text::WideToUtf8(name));
    if (const char* emulated = std::getenv("KELMORO_HOST_MODULES"); emulated && InList(emulated, wanted)) return true;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0 && Lower(BaseName(std::string(exe, static_cast<size_t>(n)))) == wanted) return true;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        size_t slash = line.find('/');
        if (slash != std::string::npos && Lower(BaseName(line.substr(slash))) == wanted) return true;
    }
    return false;
}

} // namespace kel::sapi
