#include "platform/win/wait.h"

#include <cerrno>
#include <chrono>
#include <vector>

#include <poll.h>

#include "platform/win/last_error.h"

namespace {

constexpr DWORD kMaximumWaitObjects = 64;

bool IsHandle(HANDLE handle) { return handle && handle != reinterpret_cast<HANDLE>(intptr_t(-1)); }

} // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
    if (!IsHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return static_cast<kel::win::Waitable*>(handle)->Wait(ms);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms) {
    if (!handles || count == 0 || count > kMaximumWaitObjects || waitAll) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<kel::win::Waitable*> objects(count);
    std::vector<pollfd> descriptors(count);
    for (DWORD i = 0; i < count; ++i) {
        objects[i] = IsHandle(handles[i]) ? static_cast<kel::win::Waitable*>(handles[i]) : nullptr;
        const int fd = objects[i] ? objects[i]->Descriptor() : -1;
        if (fd < 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        descriptors[i] = {fd, POLLIN, 0};
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms == INFINITE ? 0 : ms);
    while (true) {
        // A readable descriptor need not mean signalled (a change outside the
        // filter), so each object is asked itself.
        for (DWORD i = 0; i < count; ++i) {
            const DWORD state = objects[i]->Wait(0);
            if (state == WAIT_OBJECT_0) return WAIT_OBJECT_0 + i;
            if (state == WAIT_FAILED) return WAIT_FAILED;
        }
        int timeout = -1;
        if (ms != INFINITE) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return WAIT_TIMEOUT;
            timeout = static_cast<int>(left);
        }
        if (::poll(descriptors.data(), count, timeout) < 0 && errno != EINTR) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
    }
}
