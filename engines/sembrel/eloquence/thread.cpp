#include "engines/sembrel/eloquence/thread.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

#include "engines/sembrel/engine/engine_error.h"

namespace sembrel {
namespace {

// Workers that did not stop in time: never freed while they may still run,
// so nothing they touch goes away under them, and still reachable, so no
// leak is reported. Each later shutdown frees those that have ended since.
struct KeptWorkers {
    std::mutex lock;
    std::vector<thread*> workers;
};

KeptWorkers& Kept() {
    static auto* kept = new KeptWorkers();
    return *kept;
}

} // namespace

thread::~thread() { EndWorker(); }

void thread::StartWorker() {
    if (!worker_.Start([this] { Run(); })) throw EngineError("Could not create thread");
    if (loop_.Wait(timeLimitMs_) != WAIT_OBJECT_0) throw EngineError("Timeout waiting for thread to start");
}

void thread::EndWorker() noexcept {
    if (worker_.Id() == 0) return;
    PostThreadMessageW(worker_.Id(), WM_QUIT, 0, 0);
    worker_.Join();
}

void thread::Run() {
    MSG message {};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the queue exists before anyone is told to post
    loop_.Set();
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        try {
            OnMessage(message.message, message.wParam, message.lParam);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kelmoro: a request to a worker thread failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "kelmoro: a request to a worker thread failed\n");
        }
        {
            std::lock_guard lock(lock_);
            ++answers_;
        }
        answered_.notify_all();
    }
    {
        std::lock_guard lock(lock_);
        ended_ = true;
    }
    answered_.notify_all();
    loop_.Set();
}

bool thread::Send(UINT message, WPARAM first, LPARAM second, DWORD waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    auto waitFor = [&](std::condition_variable& condition, std::unique_lock<std::mutex>& lock, auto ready) {
        if (waitMs != INFINITE) return condition.wait_until(lock, deadline, ready);
        condition.wait(lock, ready);
        return true;
    };
    std::unique_lock lock(lock_);
    if (!waitFor(turn_, lock, [&] { return !sending_; })) return false;
    sending_ = true;
    busy_ = true;
    uint64_t mine = 0;
    if (PostThreadMessageW(worker_.Id(), message, first, second)) {
        mine = ++posted_;
        waitFor(answered_, lock, [&] { return answers_ >= mine || ended_; });
    }
    busy_ = false;
    sending_ = false;
    turn_.notify_one();
    return mine != 0 && answers_ >= mine;
}

void thread::Stop() {
    if (worker_.Id() == 0) return; // never started
    PostThreadMessageW(worker_.Id(), WM_QUIT, 0, 0);
    if (worker_.Wait(timeLimitMs_) != WAIT_OBJECT_0) throw EngineError("Timeout waiting for thread to stop");
}

size_t FreeEndedWorkers() noexcept {
    KeptWorkers& kept = Kept();
    std::lock_guard guard(kept.lock);
    std::erase_if(kept.workers, [](thread* worker) {
        if (!worker->Ended()) return false;
        delete worker;
        return true;
    });
    return kept.workers.size();
}

std::string StopAndFree(std::unique_ptr<thread> worker) noexcept {
    FreeEndedWorkers();
    if (!worker) return {};
    std::string why = "Timeout waiting for thread to stop";
    try {
        worker->Stop();
        worker.reset();
        return {};
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {}
    thread* running = worker.release();
    try {
        KeptWorkers& kept = Kept();
        std::lock_guard guard(kept.lock);
        kept.workers.push_back(running);
    } catch (...) {
        // Not even kept: still never freed.
    }
    return why;
}

} // namespace sembrel
