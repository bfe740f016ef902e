#include "platform/hook/worker_threads.h"

#include <atomic>
#include <cstdio>
#include <exception>

namespace kel::hook {

JoinedWorkers::~JoinedWorkers() { JoinAll(); }

bool JoinedWorkers::Start(std::function<void()> work) {
    std::lock_guard<std::mutex> guard(lock_);
    ReapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread([work = std::move(work), done] {
            // A worker's failure must not end the host program.
            try {
                work();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "kelmoro: worker ended by an exception: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "kelmoro: worker ended by an unknown exception\n");
            }
            done->store(true);
        });
        workers_.push_back({std::move(thread), done});
    } catch (...) {
        return false;
    }
    return true;
}

void JoinedWorkers::JoinAll() {
    // Threads may start further threads while they run, so keep going until none are left.
    for (;;) {
        std::list<Worker> taken;
        {
            std::lock_guard<std::mutex> guard(lock_);
            taken.swap(workers_);
        }
        if (taken.empty()) {
            return;
        }
        for (auto& worker : taken) {
            if (worker.thread.joinable()) {
                worker.thread.join();
            }
        }
    }
}

void JoinedWorkers::ReapFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace kel::hook
