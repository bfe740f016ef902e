#include "engines/settings/user_dictionary.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "platform/text/utf.h"
#include "platform/win/known_folders.h"

namespace kel::ini {

std::wstring UserDictionaryPath() {
    const std::wstring folder = kel::win::PerUserFolder();
    return folder.empty() ? std::wstring() : folder + kUserDictionaryName;
}

bool EnsureUserDictionary(const std::wstring& path, std::string& error) {
    if (path.empty()) {
        error = "no per-user folder";
        return false;
    }
    const std::string file = kel::text::WideToUtf8(path);
    // O_EXCL: a dictionary that is there, or appears meanwhile, is never replaced.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return true;
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::write(fd, "\xFF\xFE", 2) == 2;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(file.c_str());
        error = "cannot write " + file;
    }
    return ok;
}

} // namespace kel::ini
