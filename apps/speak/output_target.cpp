#include "apps/speak/output_target.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace speak {
namespace {

// As the kernel allows for one name.
constexpr int kMostLinks = 40;

// Whether the folder of path lies in /proc, where the links of a process's
// descriptors are (/dev/stdout and /dev/fd lead there).
bool InProc(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
    return real && std::string(real.get()).rfind("/proc/", 0) == 0;
}

// The text of the link at path, taken relative to the link's own folder.
bool FollowLink(std::string& path) {
    char text[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), text, sizeof text - 1);
    if (n <= 0) return false;
    const std::string link(text, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    path = link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    return true;
}

} // namespace

bool FindOutputTarget(const std::string& name, OutputTarget& target) {
    target = OutputTarget {};
    target.path = name;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat st {};
        if (::lstat(target.path.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            // Nothing there yet (a missing folder on the way shows when the new file is made).
            target.replace = true;
            return true;
        }
        if (S_ISLNK(st.st_mode)) {
            // A descriptor's link leads to what the descriptor is, which is written where it stands.
            if (InProc(target.path)) {
                target.path = name;
                return true;
            }
            if (!FollowLink(target.path)) return false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            target.path = name;
            return true;
        }
        // A file that may not be written is not replaced by one that may.
        if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) return false;
        target.replace = target.exists = true;
        target.mode = st.st_mode & 0777;
        target.owner = st.st_uid;
        target.group = st.st_gid;
        return true;
    }
    errno = ELOOP;
    return false;
}

} // namespace speak
