#include "platform/files/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

namespace kel::files {
namespace {

constexpr std::string_view kEnd = ".tmp";
constexpr size_t kCheckDigits = 16;
// The files one process may have beside one target at once.
constexpr unsigned kMostFiles = 1000;

struct Place {
    std::string folder; // "." for a target without one
    std::string base;
};

Place PlaceOf(const std::string& target) {
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos) return {".", target};
    return {slash == 0 ? "/" : target.substr(0, slash), target.substr(slash + 1)};
}

// FNV-1a of the target's name, the pid and n, in hex.
std::string Check(std::string_view base, long long writer, unsigned n) {
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    };
    add(base);
    add("/" + std::to_string(writer) + "-" + std::to_string(n));
    char hex[kCheckDigits + 1];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// The longest name the folder takes.
size_t NameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : NAME_MAX;
}

// base cut to at most bytes, not inside a UTF-8 character.
std::string_view Cut(std::string_view base, size_t bytes) {
    if (base.size() <= bytes) return base;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(base[end]) & 0xC0) == 0x80) --end;
    return base.substr(0, end);
}

std::string NameIn(const Place& place, long long writer, unsigned n, size_t limit) {
    const std::string tail = "." + std::to_string(writer) + "-" + std::to_string(n) + "." +
                             Check(place.base, writer, n) + std::string(kEnd);
    const size_t room = limit > tail.size() + 1 ? limit - tail.size() - 1 : 0;
    return "." + std::string(Cut(place.base, room)) + tail;
}

std::optional<unsigned long long> Digits(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    unsigned long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// The pid in name when name is one that a writer of base made:
// "." (base or its start) "." pid "-" n "." check ".tmp", the check right.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view base) {
    if (name.size() < 1 + kEnd.size() || name[0] != '.' || name.substr(name.size() - kEnd.size()) != kEnd)
        return std::nullopt;
    const std::string_view rest = name.substr(1, name.size() - 1 - kEnd.size()); // stem.pid-n.check
    const size_t checkDot = rest.rfind('.');
    if (checkDot == std::string_view::npos) return std::nullopt;
    const size_t writerDot = rest.rfind('.', checkDot == 0 ? 0 : checkDot - 1);
    if (writerDot == std::string_view::npos || writerDot >= checkDot) return std::nullopt;
    const std::string_view stem = rest.substr(0, writerDot);
    const std::string_view numbers = rest.substr(writerDot + 1, checkDot - writerDot - 1);
    const size_t dash = numbers.find('-');
    if (stem.empty() || base.substr(0, stem.size()) != stem || dash == std::string_view::npos) return std::nullopt;
    const auto writer = Digits(numbers.substr(0, dash)), n = Digits(numbers.substr(dash + 1));
    if (!writer || !n || *writer == 0 || *writer > INT_MAX || *n >= kMostFiles) return std::nullopt;
    if (rest.substr(checkDot + 1) != Check(base, static_cast<long long>(*writer), static_cast<unsigned>(*n)))
        return std::nullopt;
    return static_cast<pid_t>(*writer);
}

bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes name in folder when it is a regular file of this user with no
// other link, no one holds it locked, and it is still the file that was
// locked.
void RemoveUnlocked(int folder, const char* name) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {
    }, named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() && opened.st_nlink == 1 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

} // namespace

std::string TemporaryName(const std::string& target, pid_t writer, unsigned n) {
    const Place place = PlaceOf(target);
    const std::string name = NameIn(place, writer, n, NameLimit(place.folder));
    const size_t slash = target.rfind('/');
    return slash == std::string::npos ? name : target.substr(0, slash + 1) + name;
}

int CreateTemporaryFile(const std::string& target, mode_t mode, std::string& name) {
    const Place place = PlaceOf(target);
    const size_t limit = NameLimit(place.folder);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    // A name taken (a file of this process, or of an earlier one with this
    // pid) is left as it is; the next n is tried.
    for (unsigned n = 0; n < kMostFiles; ++n) {
        name = folder + NameIn(place, ::getpid(), n, limit);
        const int fd = ::open(name.c_str(), kFlags, mode);
        if (fd < 0 && errno == EEXIST) continue;
        // A file system without locks still gets the file; only its removal
        // by a later writer then waits for the pid alone.
        if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

void RemoveStaleTemporaryFiles(const std::string& target) {
    const Place place = PlaceOf(target);
    if (place.base.empty()) return;
    DIR* dir = ::opendir(place.folder.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<pid_t> writer = WriterOf(entry->d_name, place.base);
        if (writer && *writer != self && !Alive(*writer)) RemoveUnlocked(::dirfd(dir), entry->d_name);
    }
    ::closedir(dir);
}

} // namespace kel::files
