#pragma once
// Objects a thread can wait for (events, threads, change notifications) and
// WaitForSingleObject and WaitForMultipleObjects over their handles, with the
// Win32 results.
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
    // A descriptor that poll() finds readable when the object may have become
    // signalled; -1 for objects that cannot be waited for together with others.
    virtual int Descriptor() const { return -1; }
    HANDLE Handle() { return static_cast<Waitable*>(this); }
};

} // namespace kel::win

// handle is one given out by a Waitable (Handle()) or FindFirstChangeNotificationW.
DWORD WaitForSingleObject(HANDLE handle, DWORD ms);
// Waits until any one of the objects is signalled: WAIT_OBJECT_0 + the index
// of the first signalled one, WAIT_TIMEOUT, or WAIT_FAILED. Only waiting for
// any one is offered (waitAll FALSE), for objects with a descriptor (change
// notifications and descriptor events); others fail with ERROR_INVALID_HANDLE.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms);
