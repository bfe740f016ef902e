#pragma once
// A worker thread with a message loop, for work that must stay on one thread
// (the English synthesizer is used only on the thread that made it). Send
// hands a request over and returns once the handler has answered it. Senders
// go one at a time and each waits for its own answer, so two senders (the
// speaking thread and the folder watcher) never wake on each other's; one
// that gave up waiting leaves the next one's answer alone.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win/event.h"
#include "platform/win/thread.h"
#include "platform/win/thread_messages.h"

namespace sembrel {

class thread {
public:
    static constexpr DWORD kTimeLimitMs = 10000;

    thread() = default;
    // Ends the loop and joins the worker; a worker that may still be busy is
    // never destroyed but left to StopAndFree.
    virtual ~thread();
    thread(const thread&) = delete;
    thread& operator=(const thread&) = delete;

    // Handles one request, on the worker.
    virtual void OnMessage(UINT message, WPARAM first, LPARAM second) = 0;
    // Ends the loop and waits for it; throws EngineError "Timeout waiting for
    // thread to stop" when it has not ended within the time limit.
    virtual void Stop();

    // The worker's body: the message loop until WM_QUIT.
    void Run();
    // Hands a request to the worker and waits for the answer, at most waitMs
    // (INFINITE: as long as the request takes). False when the worker has no
    // queue or the answer did not come in time.
    bool Send(UINT message, WPARAM first, LPARAM second, DWORD waitMs = INFINITE);

    bool Busy() const { return busy_; }
    // The worker's thread has ended (or never started).
    bool Ended() { return worker_.Wait(0) == WAIT_OBJECT_0; }
    // The limit of the start, the stop and the requests of a shutdown: ten
    // seconds, shorter in tests.
    DWORD TimeLimitMs() const { return timeLimitMs_; }
    void SetTimeLimit(DWORD ms) { timeLimitMs_ = ms; }

protected:
    // Starts the worker and waits for its loop to run; throws EngineError
    // "Could not create thread" or "Timeout waiting for thread to start".
    void StartWorker();
    // Ends the loop and joins the worker (at once when it never started).
    void EndWorker() noexcept;

private:
    std::atomic<bool> busy_ {false};
    kel::win::Thread worker_;
    kel::win::Event loop_ {false, false}; // set when the loop starts and again when it ends
    std::mutex lock_;                     // guards the four below
    std::condition_variable turn_;        // a sender may go
    std::condition_variable answered_;    // a request was answered, or the loop ended
    bool sending_ = false;                // a sender waits for its answer
    uint64_t posted_ = 0;                 // requests handed over
    uint64_t answers_ = 0;                // requests answered
    bool ended_ = false;                  // the loop has ended: nothing more will be answered
    DWORD timeLimitMs_ = kTimeLimitMs;
};

// Stops a worker and frees it, without throwing. A worker that does not end
// within its time limit is left allocated, for it may still run, until a
// later call finds it ended; the answer is then why ("Timeout waiting for
// thread to stop"), otherwise empty.
std::string StopAndFree(std::unique_ptr<thread> worker) noexcept;
// Frees the workers left running that have ended since; answers how many
// are still left.
size_t FreeEndedWorkers() noexcept;

} // namespace sembrel
