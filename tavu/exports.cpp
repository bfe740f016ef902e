// The two functions the braille program calls. On 32-bit Windows they carry
// the stdcall names _InsVorqManager@4 and _InsVorqManagerUn@0; an ELF symbol
// has no such suffix, so they are exported as _InsVorqManager and
// _InsVorqManagerUn. No exception leaves them.
#include <cstdint>

#include "platform/hook/clock.h"
#include "platform/hook/desktop.h"
#include "platform/hook/worker_threads.h"
#include "tavu/tavu_library.h"

namespace {

struct Runtime {
    kel::hook::SteadyClock clock;
    kel::hook::JoinedWorkers workers;
    tavu::TavuLibrary library {{kel::hook::Desktop::System().Hooks(), kel::hook::Desktop::System(), clock, workers}};

    // When the library is unloaded: no hook may stay behind, and no thread may
    // run on in the unloaded code.
    ~Runtime() {
        library.Uninstall();
        workers.JoinAll();
    }
};

Runtime& TheRuntime() {
    static Runtime runtime;
    return runtime;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t _InsVorqManager(const char* access) {
    try {
        return TheRuntime().library.Install(access);
    } catch (...) {
        return 0;
    }
}

extern "C" __attribute__((visibility("default"))) int32_t _InsVorqManagerUn() {
    try {
        return TheRuntime().library.Uninstall();
    } catch (...) {
        return 1;
    }
}
