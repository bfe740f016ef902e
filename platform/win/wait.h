#pragma once
// Objects a thread can wait for (events, threads, change notifications) and
// WaitForSingleObject over their handles, with the Win32 results.
#include "platform/win/win_types.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

namespace kel::win {

class Waitable {
public:
    virtual ~Waitable() = default;
    // WAIT_OBJECT_0 when signalled within ms milliseconds (INFINITE: no limit),
    // WAIT_TIMEOUT otherwise, WAIT_FAILED on error.
    virtual DWORD Wait(DWORD ms) = 0;
    HANDLE Handle() { return static_cast<Waitable*>(this); }
};

} // namespace kel::win

// handle is one given out by a Waitable (Handle()) or FindFirstChangeNotificationW.
DWORD WaitForSingleObject(HANDLE handle, DWORD ms);
