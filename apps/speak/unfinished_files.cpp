#include "apps/speak/unfinished_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace speak {
namespace {

// The handler may only read what is complete: a slot's path is written
// before the slot is marked in use, and unmarked before it is reused.
constexpr int kSlots = 4;
constexpr size_t kPathBytes = 4096;
char g_paths[kSlots][kPathBytes];
std::atomic<bool> g_used[kSlots];

// Writing: a signal removes the files and ends the program. Held: the
// files are being put in place; a signal waits in g_pending. Ending: a
// signal is removing the files.
enum : int { kWriting, kHeld, kEnding };
std::atomic<int> g_state {kWriting};
std::atomic<int> g_pending {0};

// The signals whose default ends the program, but for the program's own
// faults (SIGSEGV, SIGABRT ...) and SIGKILL.
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGXCPU, SIGALRM,  SIGUSR1,
                                  SIGUSR2, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSTKFLT};

void OnEndingSignal(int signal) {
    const int savedErrno = errno;
    int state = kWriting;
    if (g_state.compare_exchange_strong(state, kEnding)) {
        for (int i = 0; i < kSlots; ++i)
            if (g_used[i].load()) unlink(g_paths[i]);
        // Ends the program as the signal would have, once this handler returns.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        raise(signal);
    } else if (state == kHeld) {
        g_pending.store(signal);
    }
    // Ending: another thread's handler is ending the program already.
    errno = savedErrno;
}

} // namespace

void RemoveUnfinishedFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigfillset(&action.sa_mask);
    for (int s : kEndingSignals) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) != 0) continue;
        if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
        sigaction(s, &action, nullptr);
    }
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

int AddUnfinishedFile(const std::string& path) {
    if (path.empty() || path.size() >= kPathBytes) return -1;
    for (int i = 0; i < kSlots; ++i) {
        if (g_used[i].load()) continue;
        std::memcpy(g_paths[i], path.c_str(), path.size() + 1);
        g_used[i].store(true);
        return i;
    }
    return -1;
}

void DropUnfinishedFile(int slot) {
    if (slot >= 0 && slot < kSlots) g_used[slot].store(false);
}

EndingSignalsHeld::EndingSignalsHeld() {
    int state = kWriting;
    ended_ = !g_state.compare_exchange_strong(state, kHeld);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    if (ended_) return;
    g_state.store(kWriting);
    if (const int signal = g_pending.exchange(0)) raise(signal);
}

} // namespace speak
