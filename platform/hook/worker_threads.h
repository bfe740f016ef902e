#pragma once
// Short-lived worker threads (CreateThread). Every thread started is joined
// before its owner goes away, so no thread runs on in code that is unloaded.
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/hook/hook_export.h"

namespace kel::hook {

class KEL_HOOK_API WorkerThreads {
public:
    virtual ~WorkerThreads() = default;
    // False when no thread could be started; the work is then not done.
    virtual bool Start(std::function<void()> work) = 0;
};

class KEL_HOOK_API JoinedWorkers : public WorkerThreads {
public:
    JoinedWorkers() = default;
    JoinedWorkers(const JoinedWorkers&) = delete;
    JoinedWorkers& operator=(const JoinedWorkers&) = delete;
    ~JoinedWorkers() override;

    bool Start(std::function<void()> work) override;
    // Waits for every thread started so far.
    void JoinAll();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void ReapFinished(); // lock_ held

    std::mutex lock_;
    std::list<Worker> workers_;
};

} // namespace kel::hook
