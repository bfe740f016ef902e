#include "platform/files/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kel::files {
namespace {

// What a path that is no regular file is, for the message.
std::string WhatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
    if (S_ISCHR(mode)) return "it is a character device, not a regular file";
    if (S_ISBLK(mode)) return "it is a block device, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

void Refuse(InputFile& file, std::string problem, int error) {
    file.status = ReadStatus::Refused;
    file.problem = std::move(problem);
    file.error = error;
    file.bytes.clear();
}

void RefuseTooLarge(InputFile& file, uint64_t bound) {
    Refuse(file, "it is larger than " + DescribeBound(bound), 0);
    file.tooLarge = true;
}

} // namespace

std::string UnreadFileMessage(std::string_view path, std::string_view why) {
    std::string text(path);
    text += " cannot be read: ";
    text += why;
    return text;
}

std::string DescribeBound(uint64_t bytes) {
    if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

int OpenInputFile(const std::string& path, uint64_t bound, InputFile& why) {
    why = InputFile();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            why.status = ReadStatus::Missing;
            why.problem = std::strerror(error);
            why.error = error;
            return -1;
        }
        // A socket cannot be opened at all; say what it is rather than
        // "No such device or address".
        struct stat st {};
        if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            Refuse(why, WhatItIs(st.st_mode), 0);
        else
            Refuse(why, std::strerror(error), error);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        Refuse(why, std::strerror(error), error);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        Refuse(why, WhatItIs(st.st_mode), 0);
        return -1;
    }
    if (static_cast<uint64_t>(st.st_size) > bound) {
        ::close(fd);
        RefuseTooLarge(why, bound);
        return -1;
    }
    // A regular file never blocks; its readers expect the usual mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    why.status = ReadStatus::Read;
    return fd;
}

InputFile ReadOpenedInputFile(int fd, uint64_t bound) {
    InputFile file;
    file.status = ReadStatus::Read;
    try {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<uint64_t>(st.st_size) <= bound)
            file.bytes.reserve(static_cast<size_t>(st.st_size));
        // One byte past the bound tells a file that grew beyond it while read.
        char block[65536];
        for (;;) {
            const uint64_t room = bound + 1 - file.bytes.size();
            const ssize_t n = ::read(fd, block, static_cast<size_t>(std::min<uint64_t>(sizeof block, room)));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int error = errno;
                Refuse(file, std::strerror(error), error);
                break;
            }
            if (n == 0) break;
            file.bytes.append(block, static_cast<size_t>(n));
            if (file.bytes.size() > bound) {
                RefuseTooLarge(file, bound);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        Refuse(file, std::strerror(ENOMEM), ENOMEM);
    }
    return file;
}

InputFile ReadInputFile(const std::string& path, uint64_t bound) {
    InputFile file;
    const int fd = OpenInputFile(path, bound, file);
    if (fd < 0) return file;
    file = ReadOpenedInputFile(fd, bound);
    ::close(fd);
    return file;
}

} // namespace kel::files
