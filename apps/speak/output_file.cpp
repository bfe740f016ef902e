#include "apps/speak/output_file.h"

#include "apps/speak/unfinished_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace speak {

OutputFile::~OutputFile() { Discard(); }

std::string OutputFile::Failure(const char* what) const {
    return std::string("cannot ") + what + " " + name_ + ": " + std::strerror(errno);
}

bool OutputFile::Open(const std::string& path, std::string& error, size_t bufferBytes) {
    Discard();
    path_ = path;
    standardOutput_ = path == "-";
    name_ = standardOutput_ ? "to standard output" : path;
    fd_ = standardOutput_ ? ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)
                          : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = Failure("write");
        return false;
    }
    struct stat st {};
    regular_ = !standardOutput_ && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    if (regular_) unfinishedSlot_ = AddUnfinishedFile(path);
    start_ = ::lseek(fd_, 0, SEEK_CUR);
    const int flags = ::fcntl(fd_, F_GETFL);
    seekable_ = start_ >= 0 && flags >= 0 && !(flags & O_APPEND);
    if (start_ < 0) start_ = 0;
    buffer_.assign(bufferBytes, 0);
    buffered_ = 0;
    return true;
}

bool OutputFile::WriteOut(const char* at, size_t size, std::string& error) {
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

bool OutputFile::Write(const void* data, size_t size, std::string& error) {
    const char* at = static_cast<const char*>(data);
    if (buffered_ + size <= buffer_.size()) {
        std::copy_n(at, size, buffer_.data() + buffered_);
        buffered_ += size;
        return true;
    }
    // What does not fit goes out after the buffer; a block as large as the
    // buffer goes out whole.
    if (!Flush(error)) return false;
    if (size >= buffer_.size()) return WriteOut(at, size, error);
    std::copy_n(at, size, buffer_.data());
    buffered_ = size;
    return true;
}

bool OutputFile::Flush(std::string& error) {
    const size_t n = buffered_;
    buffered_ = 0;
    return WriteOut(buffer_.data(), n, error);
}

bool OutputFile::WriteAt(const void* data, size_t size, long long offset, std::string& error) {
    if (!Flush(error)) return false;
    const char* at = static_cast<const char*>(data);
    offset += start_;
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
    if (!Flush(error)) return false;
    // Data a device or a full disk refuses may show only now.
    const bool synced = !regular_ || ::fsync(fd_) == 0 || errno == EINVAL;
    const int saved = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (synced && closed) {
        regular_ = false; // written whole: no longer ours to remove
        DropUnfinishedFile(unfinishedSlot_);
        unfinishedSlot_ = -1;
        return true;
    }
    if (!synced) errno = saved;
    error = Failure("write");
    return false;
}

void OutputFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffered_ = 0;
    if (regular_) ::unlink(path_.c_str());
    regular_ = false;
    DropUnfinishedFile(unfinishedSlot_);
    unfinishedSlot_ = -1;
}

} // namespace speak
