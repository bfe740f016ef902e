#pragma once
// What the create-use-release cycle tests share: how many cycles, from which
// one on the resident size must hold, by how much it may grow, and the
// process's resident size.
#include <unistd.h>

#include <fstream>

namespace kel::testing {

#if defined(__SANITIZE_THREAD__)
constexpr int kCycles = 25;
#else
constexpr int kCycles = 200;
#endif
constexpr int kSettledCycle = 20;
constexpr long kAllowedGrowth = 5L << 20;

inline long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace kel::testing
