#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "platform/win/critical_section.h"
#include "platform/win/event.h"
#include "platform/win/last_error.h"
#include "platform/win/thread.h"
#include "platform/win/thread_messages.h"

namespace {

using kel::win::Event;
using kel::win::Thread;

TEST(EventTest, ManualEventsStaySetAutoEventsReleaseOneWait) {
    Event manual(true, false);
    EXPECT_EQ(manual.Wait(0), WAIT_TIMEOUT);
    manual.Set();
    EXPECT_EQ(manual.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual.Handle(), 0), WAIT_OBJECT_0);
    manual.Reset();
    EXPECT_EQ(manual.Wait(0), WAIT_TIMEOUT);

    Event automatic(false, true);
    EXPECT_EQ(automatic.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(automatic.Wait(0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST(EventTest, EventsHandOverBetweenThreads) {
    Event ping(false, false), pong(false, false);
    std::atomic<int> rounds {0};
    Thread worker;
    ASSERT_TRUE(worker.Start([&] {
        for (int i = 0; i < 100; ++i) {
            ping.Wait(INFINITE);
            ++rounds;
            pong.Set();
        }
    }));
    for (int i = 0; i < 100; ++i) {
        ping.Set();
        ASSERT_EQ(pong.Wait(INFINITE), WAIT_OBJECT_0);
        EXPECT_EQ(rounds.load(), i + 1); // each round is answered before the next begins
    }
    EXPECT_EQ(worker.Wait(INFINITE), WAIT_OBJECT_0);
}

TEST(ThreadTest, WaitEndsWhenTheBodyReturnsEvenByAnException) {
    Event release(true, false);
    Thread thread;
    DWORD seenId = 0;
    ASSERT_TRUE(thread.Start([&] {
        seenId = GetCurrentThreadId();
        release.Wait(INFINITE);
        throw std::runtime_error("stops only this thread");
    }));
    EXPECT_NE(thread.Id(), 0u);
    EXPECT_NE(thread.Id(), GetCurrentThreadId());
    EXPECT_EQ(thread.Wait(0), WAIT_TIMEOUT);
    EXPECT_FALSE(thread.Start([] {})); // one body per thread
    release.Set();
    EXPECT_EQ(WaitForSingleObject(thread.Handle(), INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(seenId, thread.Id());
    Thread never;
    EXPECT_EQ(never.Wait(0), WAIT_OBJECT_0);
}

TEST(CriticalSectionTest, OwnerMayEnterAgainOthersWait) {
    kel::win::CriticalSection section;
    section.Enter();
    section.Enter();
    Event tried(true, false), retry(true, false), done(true, false);
    bool firstTry = true, secondTry = false;
    Thread other;
    ASSERT_TRUE(other.Start([&] {
        firstTry = section.TryEnter();
        tried.Set();
        retry.Wait(INFINITE);
        secondTry = section.TryEnter();
        if (secondTry) section.Leave();
        done.Set();
    }));
    tried.Wait(INFINITE);
    EXPECT_FALSE(firstTry);
    section.Leave();
    section.Leave();
    retry.Set();
    done.Wait(INFINITE);
    EXPECT_TRUE(secondTry);
}

// A worker that serves synchronous requests: each message is answered by
// setting the done event, the way the engine's worker threads are driven.
TEST(ThreadMessagesTest, WorkerServesRequestsUntilQuit) {
    Event ready(true, false), done(false, false);
    std::vector<WPARAM> served;
    LPARAM lastContext = 0;
    int quitCode = -1;
    Thread worker;
    ASSERT_TRUE(worker.Start([&] {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        ready.Set();
        BOOL got;
        while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
            if (msg.message == WM_USER + 1) {
                served.push_back(msg.wParam);
                lastContext = msg.lParam;
            }
            done.Set();
        }
        quitCode = static_cast<int>(msg.wParam);
    }));
    ready.Wait(INFINITE);
    int context = 0;
    for (WPARAM i = 1; i <= 5; ++i) {
        ASSERT_TRUE(PostThreadMessageW(worker.Id(), WM_USER + 1, i, reinterpret_cast<LPARAM>(&context)));
        ASSERT_EQ(done.Wait(INFINITE), WAIT_OBJECT_0);
    }
    EXPECT_EQ(served, (std::vector<WPARAM> {1, 2, 3, 4, 5}));
    EXPECT_EQ(lastContext, reinterpret_cast<LPARAM>(&context));
    ASSERT_TRUE(PostThreadMessageW(worker.Id(), WM_QUIT, 7, 0));
    EXPECT_EQ(worker.Wait(INFINITE), WAIT_OBJECT_0);
    worker.Join();
    EXPECT_EQ(quitCode, 7);
    // The queue ended with its thread.
    EXPECT_FALSE(PostThreadMessageW(worker.Id(), WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST(ThreadMessagesTest, NoQueueBeforeTheThreadAsksForOne) {
    Event release(true, false);
    Thread idle;
    ASSERT_TRUE(idle.Start([&] { release.Wait(INFINITE); }));
    EXPECT_FALSE(PostThreadMessageW(idle.Id(), WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    release.Set();
}

TEST(ThreadMessagesTest, OrderFilterAndQuitOnOwnQueue) {
    MSG msg {};
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    DWORD self = GetCurrentThreadId();
    ASSERT_TRUE(PostThreadMessageW(self, WM_USER + 1, 1, 0));
    ASSERT_TRUE(PostThreadMessageW(self, WM_USER + 2, 2, 0));
    ASSERT_TRUE(PostThreadMessageW(self, WM_USER + 1, 3, 0));
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.wParam, 1u);
    PostQuitMessage(3);
    EXPECT_EQ(GetMessageW(&msg, nullptr, WM_USER + 5, WM_USER + 5), FALSE); // quit passes any filter
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
}

} // namespace
