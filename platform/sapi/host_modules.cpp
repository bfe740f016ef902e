#include "platform/sapi/host_modules.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

bool IsModuleLoaded(const wchar_t* name) { return IsAnyModuleLoaded({name}); }

bool IsAnyModuleLoaded(std::initializer_list<const wchar_t*> names) {
    std::vector<std::string> wanted;
    for (const wchar_t* name : names)
        if (name && *name) wanted.push_back(Lower(text::WideToUtf8(name)));
    if (wanted.empty()) return false;
    auto matches = [&wanted](const std::string& found) {
        return std::find(wanted.begin(), wanted.end(), found) != wanted.end();
    };
    if (const char* emulated = std::getenv("KELMORO_HOST_MODULES"))
        for (const std::string& name : wanted)
            if (InList(emulated, name)) return true;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0 && matches(Lower(BaseName(std::string(exe, static_cast<size_t>(n)))))) return true;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        size_t slash = line.find('/');
        if (slash != std::string::npos && matches(Lower(BaseName(line.substr(slash))))) return true;
    }
    return false;
}

} // namespace kel::sapi
