#pragma once
// What a user's folder may hold where a program expects a file: a FIFO (an
// open that waits for a writer, a read that never ends), a link to
// /dev/zero (bytes without end), a folder and a socket. For the tables that
// check that each is refused at once with its reason, as a missing file.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kel::testing {

enum class NotAFile { Fifo, DevZero, Folder, Socket };

inline const std::vector<NotAFile>& AllNotAFiles() {
    static const std::vector<NotAFile> all = {NotAFile::Fifo, NotAFile::DevZero, NotAFile::Folder, NotAFile::Socket};
    return all;
}

inline const char* NotAFileName(NotAFile kind) {
    switch (kind) {
    case NotAFile::Fifo: return "a FIFO";
    case NotAFile::DevZero: return "a link to /dev/zero";
    case NotAFile::Folder: return "a folder";
    case NotAFile::Socket: return "a socket";
    }
    return "";
}

// The reason the readers give for it.
inline const char* NotAFileReason(NotAFile kind) {
    switch (kind) {
    case NotAFile::Fifo: return "it is a FIFO, not a regular file";
    case NotAFile::DevZero: return "it is a character device, not a regular file";
    case NotAFile::Folder: return "it is a folder";
    case NotAFile::Socket: return "it is a socket, not a regular file";
    }
    return "";
}

// Puts kind at path in place of whatever was there; false when it could not.
inline bool MakeNotAFile(const std::filesystem::path& path, NotAFile kind) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path.parent_path(), ec);
    switch (kind) {
    case NotAFile::Fifo: return ::mkfifo(path.c_str(), 0600) == 0;
    case NotAFile::DevZero: std::filesystem::create_symlink("/dev/zero", path, ec); return !ec;
    case NotAFile::Folder: return std::filesystem::create_directory(path, ec);
    // A socket's node without a listener: no path length limit as bind has.
    case NotAFile::Socket: return ::mknod(path.c_str(), S_IFSOCK | 0600, 0) == 0;
    }
    return false;
}

// A reader that blocks (a FIFO opened without O_NONBLOCK waits for a writer)
// ends the test program with SIGALRM after seconds, a failure, instead of
// hanging it until ctest's time limit.
class BlockingGuard {
public:
    explicit BlockingGuard(unsigned seconds = 10) { ::alarm(seconds); }
    ~BlockingGuard() { ::alarm(0); }
    BlockingGuard(const BlockingGuard&) = delete;
    BlockingGuard& operator=(const BlockingGuard&) = delete;
};

} // namespace kel::testing
