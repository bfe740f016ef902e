#include "platform/win/descriptor_event.h"

#include <cerrno>
#include <climits>
#include <cstdint>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/win/last_error.h"

namespace kel::win {

DescriptorEvent::DescriptorEvent() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

DescriptorEvent::~DescriptorEvent() {
    if (fd_ >= 0) ::close(fd_);
}

void DescriptorEvent::Set() {
    if (fd_ < 0) return;
    const uint64_t one = 1;
    // A full counter (never reached in practice) is set all the same.
    while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {}
}

void DescriptorEvent::Reset() {
    if (fd_ < 0) return;
    uint64_t count = 0;
    while (::read(fd_, &count, sizeof count) < 0 && errno == EINTR) {}
}

DWORD DescriptorEvent::Wait(DWORD ms) {
    if (fd_ < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    pollfd p {fd_, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, ms == INFINITE ? -1 : static_cast<int>(ms > INT_MAX ? INT_MAX : ms));
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return r > 0 ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

} // namespace kel::win
