#include "engines/sembrel/engine/debug_log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sembrel {
namespace {

// Creates each missing folder of path with mode 0700.
bool MakeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// The folder itself must be a real folder of this user that no one else may use.
bool FolderIsPrivate(const std::string& folder) {
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

std::string Two(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

} // namespace

CDebugLog::~CDebugLog() { Close(); }

std::string CDebugLog::Folder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return std::string(state) + "/kelmoro_log/";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/state/kelmoro_log/";
    return "";
}

bool CDebugLog::Open() {
    if (fd_ >= 0) return true;
    std::string folder = Folder();
    if (folder.empty() || !MakeFolders(folder.substr(0, folder.size() - 1)) ||
        !FolderIsPrivate(folder.substr(0, folder.size() - 1)))
        return false;
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::string file = folder + "log_" + Two(local.tm_year) + Two(local.tm_mon + 1) + Two(local.tm_mday) + ".txt";
    // O_NONBLOCK: a FIFO in the log's place would hold the voice until read.
    fd_ = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    struct stat st {};
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    fcntl(fd_, F_SETFL, O_APPEND);
    Write("*** " + Two(local.tm_hour) + ":" + Two(local.tm_min) + ":" + Two(local.tm_sec) +
          " ********************************\r\n");
    return true;
}

void CDebugLog::Write(std::string_view text) {
    if (fd_ < 0) return;
    while (!text.empty()) {
        ssize_t n = write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

void CDebugLog::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

} // namespace sembrel
