#pragma once
// What the create-use-release cycle tests share: how many cycles, from which
// one on the resident size must hold, by how much it may grow, and the
// process's resident size.
#include <fstream>
#include <string>

namespace kel::testing {

#if defined(__SANITIZE_THREAD__)
constexpr int kCycles = 25;
#else
constexpr int kCycles = 200;
#endif
constexpr int kSettledCycle = 20;
constexpr long kAllowedGrowth = 5L << 20;

// Only the anonymous pages (heap, stacks, anonymous maps): pages of mapped
// files and libraries come and go as the kernel reclaims them under memory
// pressure, which says nothing about what the cycles keep.
inline long ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "RssAnon:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

} // namespace kel::testing
