#include "platform/hook/shared_block.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kel::hook {

std::string SharedBlockObjectName(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) {
        return {};
    }
    return "/" + name + "-" + std::to_string(::geteuid());
}

SharedBlock::SharedBlock(std::string name, size_t minimumSize)
    : objectName_(SharedBlockObjectName(name)), minimumSize_(minimumSize) {}

bool SharedBlock::Read(size_t offset, void* out, size_t size) const { return Access(offset, out, size, false); }

bool SharedBlock::Write(size_t offset, const void* in, size_t size) const {
    return Access(offset, const_cast<void*>(in), size, true);
}

bool SharedBlock::Access(size_t offset, void* buffer, size_t size, bool write) const {
    if (objectName_.empty() || size == 0 || offset + size < offset) {
        return false;
    }
    size_t needed = std::max(minimumSize_, offset + size);
    int fd = ::shm_open(objectName_.c_str(), O_RDWR | O_NOFOLLOW, 0);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    // Another user's block, or one that others may write, could switch the
    // keyboard or redirect what is typed: refuse it.
    bool usable = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0 &&
                  info.st_size >= 0 && static_cast<uint64_t>(info.st_size) >= needed;
    bool done = false;
    if (usable) {
        size_t length = offset + size;
        void* view = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (view != MAP_FAILED) {
            char* at = static_cast<char*>(view) + offset;
            if (write) {
                std::memcpy(at, buffer, size);
            } else {
                std::memcpy(buffer, at, size);
            }
            ::munmap(view, length);
            done = true;
        }
    }
    ::close(fd);
    return done;
}

SharedBlockOwner::SharedBlockOwner(std::string name, size_t size) : objectName_(SharedBlockObjectName(name)) {
    if (objectName_.empty() || Create(size)) {
        return;
    }
    // The name is taken: by a live owner, which holds the lock, or by one
    // that is gone. A block of size 0 is one being made right now. A block
    // left behind is taken over where it is, emptied under its lock: were it
    // removed and made anew, a second taker still holding the old one could
    // lock that and remove the new block of the first.
    int fd = ::shm_open(objectName_.c_str(), O_RDWR | O_NOFOLLOW, 0);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    const bool taken = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && info.st_size > 0 &&
                       ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fchmod(fd, 0600) == 0 && ::ftruncate(fd, 0) == 0 &&
                       ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (taken) {
        fd_ = fd;
        return;
    }
    ::close(fd);
}

bool SharedBlockOwner::Create(size_t size) {
    int fd = ::shm_open(objectName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    // Locked before it gets its size, so no block with a size is ever
    // without its owner's lock. The mode given to shm_open is cut by the
    // umask; set it exactly.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fchmod(fd, 0600) == 0 &&
        ::ftruncate(fd, static_cast<off_t>(size)) == 0) {
        fd_ = fd;
        return true;
    }
    ::shm_unlink(objectName_.c_str());
    ::close(fd);
    return false;
}

SharedBlockOwner::~SharedBlockOwner() {
    if (fd_ >= 0) {
        ::shm_unlink(objectName_.c_str());
        ::close(fd_);
    }
}

} // namespace kel::hook
