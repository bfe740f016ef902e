#include "apps/speak/output_target.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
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

// The end of name's links: the file it leads to, or where a new file would
// be made.
std::string EndOfLinks(const std::string& name) {
    std::string path = name;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || !FollowLink(path)) return path;
    }
    return path;
}

// The place of a name with nothing there: its folder's real path and its own name.
std::string PlaceOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    const fs::path folder = fs::canonical(absolute.parent_path(), ec);
    return ec ? absolute.lexically_normal().string() : (folder / absolute.filename()).string();
}

} // namespace

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb {};
    const bool aThere = ::stat(a.c_str(), &sa) == 0, bThere = ::stat(b.c_str(), &sb) == 0;
    if (aThere || bThere) return aThere && bThere && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return PlaceOf(EndOfLinks(a)) == PlaceOf(EndOfLinks(b));
}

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
        target.links = st.st_nlink;
        return true;
    }
    errno = ELOOP;
    return false;
}

} // namespace speak
