#pragma once
// One lock for what every voice object of the process shares: the analysis
// handle, the MBROLA binding and the eSpeak synthesizer. It is always taken
// after the voice object's own lock, never before it.
#include <mutex>

namespace sembrel {

inline std::recursive_mutex& EngineLock() {
    static std::recursive_mutex lock;
    return lock;
}

} // namespace sembrel
