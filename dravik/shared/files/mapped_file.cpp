#include "dravik/shared/files/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/files/input_file.h"

namespace Dravik {
namespace {

constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kLargeFolio = uintptr_t {2} << 20;

// An address whose distance from a 2 MB boundary is one page, with room for
// size bytes, or null. The reservation around it is given back.
void* OffAlignment(size_t size) {
    const size_t reserved = size + kLargeFolio;
    void* area = ::mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(area);
    const uintptr_t at = ((start + kLargeFolio - 1) & ~(kLargeFolio - 1)) + kPage;
    const uintptr_t end = start + reserved;
    const uintptr_t used = (at + size + kPage - 1) & ~(kPage - 1);
    ::munmap(area, at - start);
    if (end > used) ::munmap(reinterpret_cast<void*>(used), end - used);
    return reinterpret_cast<void*>(at);
}

} // namespace

CMappedFile::CMappedFile(const std::string& path, bool writable) {
    kel::files::InputFile why;
    const int fd = kel::files::OpenInputFile(path, kel::files::kLexiconBound, why);
    if (fd < 0) return;
    *this = CMappedFile(fd, writable);
    ::close(fd);
}

CMappedFile::CMappedFile(int fd, bool writable) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && S_ISREG(st.st_mode)) {
        const auto size = static_cast<size_t>(st.st_size);
        const int protection = PROT_READ | (writable ? PROT_WRITE : 0);
        void* at = OffAlignment(size);
        void* mapped = at ? ::mmap(at, size, protection, MAP_PRIVATE | MAP_FIXED, fd, 0) : MAP_FAILED;
        if (mapped == MAP_FAILED) {
            // The reserved place is unmapped; any place will do then.
            if (at) ::munmap(at, size);
            mapped = ::mmap(nullptr, size, protection, MAP_PRIVATE, fd, 0);
        }
        if (mapped != MAP_FAILED) {
            data_ = std::shared_ptr<void>(mapped, [size](void* p) { ::munmap(p, size); });
            size_ = size;
        }
    }
}

bool ReadFullyAt(int fd, void* into, size_t bytes, uint64_t offset) {
    auto* to = static_cast<char*>(into);
    while (bytes > 0) {
        const ssize_t n = ::pread(fd, to, bytes, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        to += n;
        offset += static_cast<uint64_t>(n);
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace Dravik
