#include "apps/speak/unfinished_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace speak {
namespace {

// The handler may only read what is complete: a slot's path is written
// before the slot is marked in use, and unmarked before it is reused.
constexpr int kSlots = 4;
constexpr size_t kPathBytes = 4096;
char g_paths[kSlots][kPathBytes];
std::atomic<bool> g_used[kSlots];

void OnEndingSignal(int signal) {
    for (int i = 0; i < kSlots; ++i)
        if (g_used[i].load()) unlink(g_paths[i]);
    // Ends the program as the signal would have.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

} // namespace

void RemoveUnfinishedFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigfillset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction old {};
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(s, &action, nullptr);
    }
    signal(SIGPIPE, SIG_IGN);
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

} // namespace speak
