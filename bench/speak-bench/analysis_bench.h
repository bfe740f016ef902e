#pragma once
// The text analysis alone: libdravik.so loaded with the shipped settings as a
// Dalo voice loads it, and VeskWords over running text of several lengths,
// with a callback that only frees each sentence's words. Throughput in words
// a second must stay flat as the text grows.
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct AnalysisResult {
    size_t words = 0;
    double ms = 0;                // median wall time of the runs
    double cpuMs = 0;             // median CPU time of the analysing thread
    double wordsPerSecond = 0;    // from the median wall time
    double wordsPerCpuSecond = 0; // from the median CPU time, steadier on a busy machine
};

// Empty, with the reason in error, when the library does not load.
std::vector<AnalysisResult> MeasureAnalysis(const std::wstring& libFolder, const std::vector<size_t>& lengths, int runs,
                                            std::string& error);

} // namespace bench
