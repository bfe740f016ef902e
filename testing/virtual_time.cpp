#include "testing/virtual_time.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace kel::testing {

using namespace kel::hook;

VirtualTime::VirtualTime(uint32_t startMs) : now_(startMs) {}

VirtualTime::~VirtualTime() {
    RunUntilIdle(UINT32_MAX);
    JoinFinished();
}

uint32_t VirtualTime::NowMs() {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<uint32_t>(now_);
}

void VirtualTime::SleepMs(uint32_t ms) {
    std::unique_lock<std::mutex> lock(lock_);
    Sleeper me {now_ + ms};
    sleepers_.push_back(&me);
    --running_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return me.woken; });
}

bool VirtualTime::Start(std::function<void()> work) {
    std::lock_guard<std::mutex> guard(lock_);
    ++running_;
    ++alive_;
    try {
        threads_.emplace_back([this, work = std::move(work)] {
            try {
                work();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "kelmoro: worker ended by an exception: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "kelmoro: worker ended by an unknown exception\n");
            }
            std::lock_guard<std::mutex> done(lock_);
            --running_;
            --alive_;
            changed_.notify_all();
        });
    } catch (...) {
        --running_;
        --alive_;
        return false;
    }
    return true;
}

void VirtualTime::WaitQuietLocked(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [&] { return running_ == 0; });
}

bool VirtualTime::WakeNext(uint64_t limit) {
    if (sleepers_.empty()) {
        return false;
    }
    uint64_t next = (*std::min_element(sleepers_.begin(), sleepers_.end(), [](const Sleeper* a, const Sleeper* b) {
                        return a->wake < b->wake;
                    }))->wake;
    if (next > limit) {
        return false;
    }
    now_ = std::max(now_, next);
    for (auto it = sleepers_.begin(); it != sleepers_.end();) {
        if ((*it)->wake <= now_) {
            (*it)->woken = true;
            ++running_;
            it = sleepers_.erase(it);
        } else {
            ++it;
        }
    }
    changed_.notify_all();
    return true;
}

void VirtualTime::Advance(uint32_t ms) {
    std::unique_lock<std::mutex> lock(lock_);
    uint64_t target = now_ + ms;
    for (;;) {
        WaitQuietLocked(lock);
        if (!WakeNext(target)) {
            break;
        }
    }
    now_ = target;
}

bool VirtualTime::RunUntilIdle(uint32_t limitMs) {
    {
        std::unique_lock<std::mutex> lock(lock_);
        uint64_t limit = now_ + limitMs;
        for (;;) {
            WaitQuietLocked(lock);
            if (!WakeNext(limit)) {
                break;
            }
        }
        if (alive_ != 0) {
            return false;
        }
    }
    JoinFinished();
    return true;
}

void VirtualTime::WaitQuiet() {
    std::unique_lock<std::mutex> lock(lock_);
    WaitQuietLocked(lock);
}

void VirtualTime::JoinFinished() {
    std::vector<std::thread> done;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (alive_ != 0) {
            return;
        }
        done.swap(threads_);
    }
    for (auto& thread : done) {
        thread.join();
    }
}

} // namespace kel::testing
