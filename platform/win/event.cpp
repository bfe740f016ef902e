#include "platform/win/event.h"

#include <chrono>

namespace kel::win {

Event::Event(bool manualReset, bool initiallySet) : manual_(manualReset), set_(initiallySet) {}

void Event::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    if (manual_)
        changed_.notify_all();
    else
        changed_.notify_one();
}

void Event::Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

DWORD Event::Wait(DWORD ms) {
    std::unique_lock lock(mutex_);
    auto isSet = [this] { return set_; };
    if (ms == INFINITE)
        changed_.wait(lock, isSet);
    else if (!changed_.wait_for(lock, std::chrono::milliseconds(ms), isSet))
        return WAIT_TIMEOUT;
    if (!manual_) set_ = false;
    return WAIT_OBJECT_0;
}

} // namespace kel::win
