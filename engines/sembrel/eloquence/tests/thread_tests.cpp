// The worker thread base: each sender gets the answer to its own request, and
// a worker that does not stop is left running without a throw.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engines/sembrel/eloquence/thread.h"
#include "engines/sembrel/engine/engine_error.h"

namespace {

struct Request {
    std::atomic<bool> handled {false};
    DWORD handledOn = 0;
};

// Marks each request handled on the worker; requests of kind WM_USER + 1
// wait until the test lets them go.
class Worker : public sembrel::thread {
public:
    void Start() { StartWorker(); }
    void OnMessage(UINT message, WPARAM, LPARAM second) override {
        auto* request = reinterpret_cast<Request*>(second);
        if (message == WM_USER + 1) {
            entered = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (message == WM_USER + 2) throw sembrel::EngineError("a failing request");
        if (!request) return;
        if (message % 3 == 0) std::this_thread::yield();
        request->handledOn = GetCurrentThreadId();
        request->handled = true;
    }
    std::atomic<bool> entered {false};
    std::atomic<bool> release {false};
};

TEST(WorkerThread, TwoSendersEachGetTheirAnswerOnlyAfterTheirOwnRequest) {
    Worker worker;
    worker.Start();
    constexpr int kRequests = 1000;
    std::vector<Request> requests(2 * kRequests);
    std::atomic<int> early {0};
    std::vector<std::thread> senders;
    for (int s = 0; s < 2; ++s)
        senders.emplace_back([&, s] {
            for (int i = 0; i < kRequests; ++i) {
                Request& mine = requests[static_cast<size_t>(s * kRequests + i)];
                EXPECT_TRUE(worker.Send(WM_USER + 10 + static_cast<UINT>(i % 3), 0, reinterpret_cast<LPARAM>(&mine)));
                if (!mine.handled) ++early;
            }
        });
    for (std::thread& sender : senders) sender.join();
    EXPECT_EQ(early, 0);
    const DWORD workerId = requests[0].handledOn;
    EXPECT_NE(workerId, GetCurrentThreadId());
    for (const Request& r : requests) EXPECT_EQ(r.handledOn, workerId);
    EXPECT_FALSE(worker.Busy());
    worker.Stop();
    EXPECT_FALSE(worker.Send(WM_USER + 10, 0, 0)) << "no answer comes from a stopped worker";
}

TEST(WorkerThread, AFailingRequestIsStillAnsweredAndTheLoopGoesOn) {
    Worker worker;
    worker.Start();
    EXPECT_TRUE(worker.Send(WM_USER + 2, 0, 0));
    Request after;
    EXPECT_TRUE(worker.Send(WM_USER + 10, 0, reinterpret_cast<LPARAM>(&after)));
    EXPECT_TRUE(after.handled);
    EXPECT_EQ(sembrel::StopAndFree(std::unique_ptr<sembrel::thread>(nullptr)), "");
}

TEST(WorkerThread, AWorkerThatDoesNotStopIsLeftRunningWithoutAThrow) {
    auto worker = std::make_unique<Worker>();
    worker->SetTimeLimit(100);
    worker->Start();
    Worker* stuck = worker.get();
    std::thread speaker([stuck] { stuck->Send(WM_USER + 1, 0, 0); });
    while (!stuck->entered) std::this_thread::yield();
    EXPECT_TRUE(stuck->Busy());

    // A request of the shutdown gives up at the time limit.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(stuck->Send(WM_USER + 10, 0, 0, stuck->TimeLimitMs()));
    std::string failure;
    EXPECT_NO_THROW(failure = sembrel::StopAndFree(std::move(worker)));
    EXPECT_EQ(failure, "Timeout waiting for thread to stop");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // It was left allocated: letting it go ends it cleanly, and it is freed
    // once it has ended.
    EXPECT_EQ(sembrel::FreeEndedWorkers(), 1u);
    stuck->release = true;
    speaker.join();
    while (!stuck->Ended()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(sembrel::FreeEndedWorkers(), 0u);
}

TEST(WorkerThread, StopWithinTheLimitFreesTheWorker) {
    auto worker = std::make_unique<Worker>();
    worker->Start();
    EXPECT_EQ(sembrel::StopAndFree(std::move(worker)), "");
    Worker never;
    EXPECT_NO_THROW(never.Stop()) << "a worker never started has nothing to stop";
    EXPECT_FALSE(never.Send(WM_USER + 10, 0, 0));
}

} // namespace
