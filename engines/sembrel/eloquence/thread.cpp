#include "engines/sembrel/eloquence/thread.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

#include "engines/sembrel/engine/engine_error.h"

namespace sembrel {
namespace {

// Workers that did not stop in time: never freed, so nothing they may still
// touch goes away under them, and still reachable, so no leak is reported.
void KeepForever(thread* worker) {
    static std::mutex lock;
    static auto* kept = new std::vector<thread*>();
    std::lock_guard guard(lock);
    kept->push_back(worker);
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
            std::lock_guard lock(answerLock_);
            ++answers_;
        }
        answered_.notify_all();
    }
    {
        std::lock_guard lock(answerLock_);
        ended_ = true;
    }
    answered_.notify_all();
    loop_.Set();
}

bool thread::Send(UINT message, WPARAM first, LPARAM second, DWORD waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::unique_lock sending(sendLock_, std::defer_lock);
    if (waitMs == INFINITE) sending.lock();
    else if (!sending.try_lock_until(deadline)) return false;
    busy_ = true;
    if (!PostThreadMessageW(worker_.Id(), message, first, second)) {
        busy_ = false;
        return false;
    }
    const uint64_t mine = ++posted_;
    std::unique_lock lock(answerLock_);
    auto over = [&] { return answers_ >= mine || ended_; };
    if (waitMs == INFINITE) answered_.wait(lock, over);
    else answered_.wait_until(lock, deadline, over);
    busy_ = false;
    return answers_ >= mine;
}

void thread::Stop() {
    if (worker_.Id() == 0) return; // never started
    PostThreadMessageW(worker_.Id(), WM_QUIT, 0, 0);
    if (worker_.Wait(timeLimitMs_) != WAIT_OBJECT_0) throw EngineError("Timeout waiting for thread to stop");
}

std::string StopAndFree(std::unique_ptr<thread> worker) noexcept {
    if (!worker) return {};
    std::string why = "Timeout waiting for thread to stop";
    try {
        worker->Stop();
        worker.reset();
        return {};
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
    }
    thread* running = worker.release();
    try {
        KeepForever(running);
    } catch (...) {
        // Not even kept: still never freed.
    }
    return why;
}

} // namespace sembrel
