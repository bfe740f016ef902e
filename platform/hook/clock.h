#pragma once
// Milliseconds (timeGetTime, wrapping at 2^32) and sleeping (Sleep).
#include <cstdint>

#include "platform/hook/hook_export.h"

namespace kel::hook {

class KEL_HOOK_API Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

// The monotonic clock of the machine.
class KEL_HOOK_API SteadyClock : public Clock {
public:
    uint32_t NowMs() override;
    void SleepMs(uint32_t ms) override;
};

} // namespace kel::hook
