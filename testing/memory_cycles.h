#pragma once
// What the create-use-release cycle tests share: how many cycles, from which
// one on the memory must hold, how much may be added after it, and how to
// read what the process holds.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer's allocator answers for malloc; GCC ships no header for this.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kel::testing {

#if defined(__SANITIZE_THREAD__)
constexpr int kCycles = 25;
#else
constexpr int kCycles = 200;
#endif
constexpr int kSettledCycle = 20;
// Allocated and not freed: what a leak or a growing cache adds, whatever the
// allocator keeps of freed memory and whatever the kernel has paged in.
constexpr long kAllowedHeldGrowth = 1L << 20;
// A file or library mapped per cycle, or a thread left running, shows here;
// a few come and go with threads that are just ending.
constexpr long kAllowedMappedFileGrowth = 4;
constexpr long kAllowedThreadGrowth = 4;

inline long HeldHeapBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>(m.uordblks + m.hblkhd);
#endif
}

// Mappings of files (libraries among them); anonymous ones are the
// allocator's business and counted above.
inline long MappedFileCount() {
    std::ifstream maps("/proc/self/maps");
    long files = 0;
    for (std::string line; std::getline(maps, line);) files += line.find(" /") != std::string::npos;
    return files;
}

inline long ThreadCount() {
    std::error_code error;
    long threads = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++threads;
    return threads;
}

// What the process holds after a cycle.
struct HeldMemory {
    long heapBytes = 0;
    long mappedFiles = 0;
    long threads = 0;

    static HeldMemory Now() { return {HeldHeapBytes(), MappedFileCount(), ThreadCount()}; }
};

// The figures after the settling cycle and after the last one, in the XML
// report (--gtest_output=xml) for the figures of a run, and whether the last
// stays within the allowances.
inline ::testing::AssertionResult KeptWithinAllowance(const HeldMemory& settled, const HeldMemory& last) {
    const std::pair<const char*, long> figures[] = {
        {"held_settled", settled.heapBytes},           {"held_last", last.heapBytes},
        {"mapped_files_settled", settled.mappedFiles}, {"mapped_files_last", last.mappedFiles},
        {"threads_settled", settled.threads},          {"threads_last", last.threads}};
    for (const auto& [name, value] : figures) ::testing::Test::RecordProperty(name, std::to_string(value));
    if (settled.heapBytes <= 0 || settled.mappedFiles <= 0 || settled.threads <= 0)
        return ::testing::AssertionFailure() << "the process's memory could not be read";
    if (last.heapBytes - settled.heapBytes > kAllowedHeldGrowth ||
        last.mappedFiles - settled.mappedFiles > kAllowedMappedFileGrowth ||
        last.threads - settled.threads > kAllowedThreadGrowth)
        return ::testing::AssertionFailure()
               << "after cycle " << kSettledCycle << ": " << settled.heapBytes << " bytes allocated, "
               << settled.mappedFiles << " mapped files, " << settled.threads << " threads; after cycle " << kCycles
               << ": " << last.heapBytes << ", " << last.mappedFiles << ", " << last.threads;
    return ::testing::AssertionSuccess();
}

} // namespace kel::testing
