#include "platform/eci/test_hooks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace kel::eci {

TestHooks TestHooks::FromEnvironment() {
    TestHooks hooks;
    if (const char* fail = std::getenv("KELMORO_ECI_FAIL_NEW")) hooks.failNew = std::string(fail) == "1";
    if (const char* list = std::getenv("KELMORO_ECI_DIALECTS")) {
        std::vector<int> codes;
        std::string all = list;
        size_t start = 0;
        while (start <= all.size()) {
            size_t comma = all.find(',', start);
            std::string item = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!item.empty()) codes.push_back(static_cast<int>(std::strtol(item.c_str(), nullptr, 0)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        hooks.installedDialects = codes;
    }
    if (const char* log = std::getenv("KELMORO_ECI_CALL_LOG")) hooks.callLogPath = log;
    return hooks;
}

bool TestHooks::DialectInstalled(int code) const {
    if (!installedDialects) return true;
    for (int installed : *installedDialects)
        if (installed == code) return true;
    return false;
}

void CallLog::Write(const std::string& line) const {
    if (path_.empty()) return;
    // One write per line with O_APPEND keeps lines of several threads whole.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::string whole = line + "\n";
    ssize_t written = ::write(fd, whole.data(), whole.size());
    (void)written;
    ::close(fd);
}

} // namespace kel::eci
