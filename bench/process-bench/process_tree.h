#pragma once
// One program run to its end while the memory of it and of every program it
// starts is watched: each process's peak (VmHWM) as last seen, read from /proc
// every millisecond, and summed over the processes, since each has memory of
// its own. What the program writes to standard error is kept.
#include <chrono>
#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
    bool ok = false;                   // ran and exited with 0
    double wallMs = 0;                 // from the start to the end of the first process
    double cpuMs = 0;                  // user and system time of it and of every program it waited for
    double peakSumMb = 0;              // the peaks of every process seen, added up
    double largestPeakMb = 0;          // the largest of them
    std::vector<std::string> programs; // the programs seen
    std::string errorOutput;
};

// argv[0] is the program (a path, or a name found on PATH).
ProcessRun RunWatched(const std::vector<std::string>& argv);

} // namespace bench
