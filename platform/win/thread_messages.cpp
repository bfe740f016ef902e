#include "platform/win/thread_messages.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/win/last_error.h"
#include "platform/win/thread.h"

namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<MSG> messages;
};

std::mutex g_registryMutex;
std::map<DWORD, std::shared_ptr<Queue>> g_queues;

// Removes the thread's queue when the thread ends.
struct QueueOwner {
    DWORD id = 0;
    std::shared_ptr<Queue> queue;
    ~QueueOwner() {
        if (!queue) return;
        std::lock_guard lock(g_registryMutex);
        auto it = g_queues.find(id);
        if (it != g_queues.end() && it->second == queue) g_queues.erase(it);
    }
};

thread_local QueueOwner t_owner;

Queue& OwnQueue() {
    if (!t_owner.queue) {
        t_owner.id = GetCurrentThreadId();
        t_owner.queue = std::make_shared<Queue>();
        std::lock_guard lock(g_registryMutex);
        g_queues[t_owner.id] = t_owner.queue;
    }
    return *t_owner.queue;
}

DWORD NowMs() {
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool Matches(const MSG& m, UINT low, UINT high) {
    return (low == 0 && high == 0) || m.message == WM_QUIT || (m.message >= low && m.message <= high);
}

// Takes (or only copies) the first matching message; the queue's lock is held.
bool Take(Queue& q, MSG* out, UINT low, UINT high, bool remove) {
    for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
        if (!Matches(*it, low, high)) continue;
        if (out) *out = *it;
        if (remove) q.messages.erase(it);
        return true;
    }
    return false;
}

bool Post(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<Queue> q;
    {
        std::lock_guard lock(g_registryMutex);
        auto it = g_queues.find(threadId);
        if (it != g_queues.end()) q = it->second;
    }
    if (!q) return false;
    {
        std::lock_guard lock(q->mutex);
        q->messages.push_back(MSG {nullptr, message, wParam, lParam, NowMs()});
    }
    q->arrived.notify_all();
    return true;
}

} // namespace

BOOL PeekMessageW(MSG* msg, HWND, UINT filterMin, UINT filterMax, UINT removeFlags) {
    Queue& q = OwnQueue();
    std::lock_guard lock(q.mutex);
    return Take(q, msg, filterMin, filterMax, removeFlags & PM_REMOVE) ? TRUE : FALSE;
}

BOOL GetMessageW(MSG* msg, HWND, UINT filterMin, UINT filterMax) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    Queue& q = OwnQueue();
    std::unique_lock lock(q.mutex);
    q.arrived.wait(lock, [&] { return Take(q, msg, filterMin, filterMax, true); });
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Post(threadId, message, wParam, lParam)) return TRUE;
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
}

void PostQuitMessage(int exitCode) {
    OwnQueue();
    Post(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}
