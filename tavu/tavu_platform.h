#pragma once
// What Tavu uses of the system: the hook chain it joins, the desktop whose
// keys, windows and input it works with, the clock and its worker threads, and
// the name of the braille program's shared block.
#include <string>

#include "platform/hook/clock.h"
#include "platform/hook/desktop.h"
#include "platform/hook/hook_chain.h"
#include "platform/hook/worker_threads.h"

namespace tavu {

struct TavuPlatform {
    kel::hook::HookChain& hooks;
    kel::hook::Desktop& desktop;
    kel::hook::Clock& clock;
    kel::hook::WorkerThreads& workers;
    std::string blockName = "Kestrip";
};

} // namespace tavu
