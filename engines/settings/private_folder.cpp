#include "engines/settings/private_folder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kel::ini {

bool EnsurePrivateFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
        return false;
    }
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        error = errno == ELOOP || errno == ENOTDIR
                    ? "the per-user folder " + folder + " is a symbolic link or not a folder; it is not followed"
                    : "cannot open " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    const bool own = fstat(dir, &st) == 0 && st.st_uid == geteuid();
    const bool made = own && ((st.st_mode & 077) == 0 || fchmod(dir, 0700) == 0);
    close(dir);
    if (!own) {
        error = "the per-user folder " + folder + " belongs to another user";
        return false;
    }
    if (!made) {
        error = "cannot make " + folder + " private: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace kel::ini
