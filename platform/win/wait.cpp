#include "platform/win/wait.h"

#include "platform/win/last_error.h"

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
    if (!handle || handle == reinterpret_cast<HANDLE>(intptr_t(-1))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return static_cast<kel::win::Waitable*>(handle)->Wait(ms);
}
