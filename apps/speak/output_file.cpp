#include "apps/speak/output_file.h"

#include "apps/speak/output_target.h"
#include "apps/speak/unfinished_files.h"
#include "platform/files/temporary_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace speak {

OutputFile::~OutputFile() { Discard(); }

std::string OutputFile::Failure(const char* what) const {
    // SIGXFSZ is ignored: a file-size limit is a failed write, said as such.
    const std::string why = errno == EFBIG
                                ? std::string("the file-size limit was reached (") + std::strerror(errno) + ")"
                                : std::strerror(errno);
    return std::string("cannot ") + what + " " + name_ + ": " + why;
}

bool OutputFile::Open(const std::string& path, std::string& error, size_t bufferBytes) {
    Discard();
    standardOutput_ = path == "-";
    name_ = standardOutput_ ? "to standard output" : path;
    bool opened = false;
    if (standardOutput_) {
        fd_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        opened = fd_ >= 0;
    } else {
        OutputTarget target;
        opened = FindOutputTarget(path, target) && OpenTarget(target);
    }
    if (!opened) {
        error = Failure("write");
        Discard();
        return false;
    }
    start_ = ::lseek(fd_, 0, SEEK_CUR);
    const int flags = ::fcntl(fd_, F_GETFL);
    seekable_ = start_ >= 0 && flags >= 0 && !(flags & O_APPEND);
    if (start_ < 0) start_ = 0;
    buffer_.assign(bufferBytes, 0);
    buffered_ = 0;
    return true;
}

bool OutputFile::OpenTarget(const OutputTarget& target) {
    if (!target.replace) return OpenInPlace(target.path);
    // A rename would part the file from its other names, which would keep
    // the old content.
    if (target.exists && target.links > 1) return OpenInPlace(target.path);
    if (OpenBeside(target)) return true;
    // A file that may be written, in a folder that takes no new file.
    if (target.exists && (errno == EACCES || errno == EPERM)) return OpenInPlace(target.path);
    return false;
}

bool OutputFile::OpenInPlace(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

bool OutputFile::OpenBeside(const OutputTarget& target) {
    // What a killed run left beside this target goes first.
    kel::files::RemoveStaleTemporaryFiles(target.path);
    // A new file gets the mode the umask gives; a replaced one keeps its own,
    // which the new file has before it holds anything.
    fd_ = kel::files::CreateTemporaryFile(target.path, target.exists ? 0600 : 0666, temporary_);
    if (fd_ < 0) {
        temporary_.clear();
        return false;
    }
    // Removed should a signal end the program before the rename.
    unfinishedSlot_ = AddUnfinishedFile(temporary_);
    target_ = target.path;
    // Only root may give the file away, and a file system without owners
    // or modes (a FAT stick) refuses both: the file is written all the same.
    if (target.exists && ::fchown(fd_, target.owner, target.group) != 0) {}
    if (target.exists && ::fchmod(fd_, target.mode) != 0) {}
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
    // Data a full disk refuses may show only now; a new file is on the disk
    // before it takes the old one's place.
    const bool synced = temporary_.empty() || ::fsync(fd_) == 0;
    const int saved = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (synced && closed) return true;
    if (!synced) errno = saved;
    error = Failure("write");
    return false;
}

bool OutputFile::Commit(std::string& error) {
    if (temporary_.empty()) return true;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = Failure("write");
        Discard();
        return false;
    }
    temporary_.clear();
    DropUnfinishedFile(unfinishedSlot_);
    unfinishedSlot_ = -1;
    return true;
}

void OutputFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffered_ = 0;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    DropUnfinishedFile(unfinishedSlot_);
    unfinishedSlot_ = -1;
}

} // namespace speak
