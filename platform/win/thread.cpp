#include "platform/win/thread.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>

#include <unistd.h>

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::gettid()); }

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace kel::win {

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body) {
    if (thread_.joinable() || !body) return false;
    finished_.Reset();
    try {
        thread_ = std::thread([this, body = std::move(body)] {
            id_ = GetCurrentThreadId();
            started_.Set();
            try {
                body();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "kelmoro: thread ended by an exception: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "kelmoro: thread ended by an unknown exception\n");
            }
            finished_.Set();
        });
    } catch (const std::system_error&) {
        finished_.Set();
        return false;
    }
    started_.Wait(INFINITE);
    return true;
}

DWORD Thread::Wait(DWORD ms) { return finished_.Wait(ms); }

void Thread::Join() {
    if (!thread_.joinable()) return;
    // A thread that ends its own owner cannot join itself.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

} // namespace kel::win
