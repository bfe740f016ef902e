#include "engines/sembrel/engine/shared_state.h"

#include <atomic>

namespace sembrel {

SharedState& Shared() {
    static SharedState* state = new SharedState;
    return *state;
}

uint64_t NewEngineId() {
    static std::atomic<uint64_t> next {1};
    return next++;
}

} // namespace sembrel
