#include "platform/files/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <string_view>

namespace kel::files {
namespace {

// The pid in name when name is one of base's temporary names:
// base "." digits ["-" digits] ".tmp".
std::optional<pid_t> WriterOf(std::string_view name, std::string_view base) {
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() <= base.size() + 1 + kEnd.size() || name.substr(0, base.size()) != base ||
        name[base.size()] != '.' || name.substr(name.size() - kEnd.size()) != kEnd)
        return std::nullopt;
    std::string_view middle = name.substr(base.size() + 1, name.size() - base.size() - 1 - kEnd.size());
    long long pid = 0;
    size_t i = 0;
    for (; i < middle.size() && middle[i] >= '0' && middle[i] <= '9' && i < 10; ++i) pid = pid * 10 + (middle[i] - '0');
    if (i == 0 || pid <= 0 || pid > INT_MAX) return std::nullopt;
    if (i < middle.size()) {
        if (middle[i] != '-' || i + 1 == middle.size()) return std::nullopt;
        for (size_t j = i + 1; j < middle.size(); ++j)
            if (middle[j] < '0' || middle[j] > '9') return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes name in folder when it is a regular file no one holds locked,
// and still the file that was locked.
void RemoveUnlocked(int folder, const char* name) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {
    }, named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino &&
        named.st_dev == opened.st_dev)
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

} // namespace

std::string TemporaryName(const std::string& target) { return target + "." + std::to_string(::getpid()) + ".tmp"; }

int CreateTemporaryFile(const std::string& target, mode_t mode, std::string& name) {
    name = TemporaryName(target);
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(name.c_str(), kFlags, mode);
    if (fd < 0 && errno == EEXIST && ::unlink(name.c_str()) == 0) fd = ::open(name.c_str(), kFlags, mode);
    // A file system without locks still gets the file; only its removal
    // by a later writer then waits for the pid alone.
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

void RemoveStaleTemporaryFiles(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty()) return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<pid_t> writer = WriterOf(entry->d_name, base);
        if (writer && *writer != self && !Alive(*writer)) RemoveUnlocked(::dirfd(dir), entry->d_name);
    }
    ::closedir(dir);
}

} // namespace kel::files
