#pragma once
// A worker thread that can be waited for with a time limit, as Win32 threads
// can. Nothing thrown by the body leaves the thread. The destructor always
// joins, so a thread never outlives the object that owns what it uses.
#include <atomic>
#include <functional>
#include <thread>

#include "platform/win/event.h"

// A stable 32-bit id of the calling thread (the kernel's thread id).
DWORD GetCurrentThreadId();
void Sleep(DWORD ms);

namespace kel::win {

class Thread : public Waitable {
public:
    Thread() = default;
    ~Thread() override;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when the thread could not be created or one was started before.
    // On success the new thread's id is known when Start returns.
    bool Start(std::function<void()> body);
    // WAIT_OBJECT_0 once the body has returned (at once when never started).
    DWORD Wait(DWORD ms) override;
    void Join();
    DWORD Id() const { return id_; }

private:
    std::thread thread_;
    Event finished_ {true, true};
    Event started_ {true, false};
    std::atomic<DWORD> id_ {0};
};

} // namespace kel::win
