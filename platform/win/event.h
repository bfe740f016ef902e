#pragma once
// A Win32 event: manual-reset events stay set until Reset; auto-reset events
// release one waiter and clear themselves.
#include <condition_variable>
#include <mutex>

#include "platform/win/wait.h"

namespace kel::win {

class Event : public Waitable {
public:
    Event(bool manualReset, bool initiallySet);
    void Set();
    void Reset();
    DWORD Wait(DWORD ms) override;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const bool manual_;
    bool set_;
};

} // namespace kel::win
