#pragma once
// A clock and worker threads for tests: time moves only when the test advances
// it, and it moves only once every worker is asleep or finished. Workers are
// real threads, but a worker's sleep ends exactly at its virtual wake time, so
// a test sees the same interleaving on a loaded machine as on an idle one.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/hook/clock.h"
#include "platform/hook/worker_threads.h"

namespace kel::testing {

using hook::Clock;
using hook::WorkerThreads;

class VirtualTime : public Clock, public WorkerThreads {
public:
    explicit VirtualTime(uint32_t startMs = 0);
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;
    // Lets every worker finish (advancing time as far as needed) and joins them.
    ~VirtualTime() override;

    uint32_t NowMs() override;
    void SleepMs(uint32_t ms) override;
    bool Start(std::function<void()> work) override;

    // Moves time forward by ms, waking each sleeper at its own wake time.
    void Advance(uint32_t ms);
    // Advances until no worker is left; false when workers still run after limitMs.
    bool RunUntilIdle(uint32_t limitMs = 60000);
    // Waits until every worker is asleep or finished, without moving time.
    void WaitQuiet();

private:
    struct Sleeper {
        uint64_t wake;
        bool woken = false;
    };
    // Both with lock_ held.
    void WaitQuietLocked(std::unique_lock<std::mutex>& lock);
    bool WakeNext(uint64_t limit);
    void JoinFinished();

    std::mutex lock_;
    std::condition_variable changed_;
    uint64_t now_;
    int running_ = 0; // started, not asleep, not finished
    int alive_ = 0;   // started, not finished
    std::vector<Sleeper*> sleepers_;
    std::vector<std::thread> threads_;
};

} // namespace kel::testing
