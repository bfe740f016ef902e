#include "apps/speak/output_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace speak {

OutputFile::~OutputFile() { Discard(); }

std::string OutputFile::Failure(const char* what) const {
    return std::string("cannot ") + what + " " + path_ + ": " + std::strerror(errno);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
    Discard();
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = Failure("write");
        return false;
    }
    struct stat st {};
    regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    seekable_ = ::lseek(fd_, 0, SEEK_CUR) >= 0;
    return true;
}

bool OutputFile::Write(const void* data, size_t size, std::string& error) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            error = Failure("write");
            return false;
        }
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool OutputFile::WriteAt(const void* data, size_t size, long long offset, std::string& error) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd_, at, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            error = Failure("write");
            return false;
        }
        at += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

bool OutputFile::Close(std::string& error) {
    if (fd_ < 0) return true;
    // Data a device or a full disk refuses may show only now.
    const bool synced = !regular_ || ::fsync(fd_) == 0 || errno == EINVAL;
    const int saved = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (synced && closed) {
        regular_ = false; // written whole: no longer ours to remove
        return true;
    }
    if (!synced) errno = saved;
    error = Failure("write");
    return false;
}

void OutputFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (regular_) ::unlink(path_.c_str());
    regular_ = false;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = "cannot read " + path + ": it is a folder";
        return false;
    }
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(block, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace speak
