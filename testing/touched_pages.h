#pragma once
// Memory whose pages a test can count as touched: the kernel marks a page as
// referenced when it is read or written, /proc/self/clear_refs forgets the
// marks and /proc/self/smaps counts them per mapping. A test puts its input
// here, clears the marks, runs the code and asks how many pages it reached.
#include <cstddef>
#include <optional>

namespace kel::testing {

class TouchedPages {
public:
    // pages of 4 KiB, filled with zeros and all present.
    explicit TouchedPages(size_t pages);
    ~TouchedPages();
    TouchedPages(const TouchedPages&) = delete;
    TouchedPages& operator=(const TouchedPages&) = delete;

    void* Data() const { return data_; }
    size_t Bytes() const { return bytes_; }
    static constexpr size_t kPageBytes = 4096;

    // Forgets which pages were touched; false when this system cannot count.
    bool Clear() const;
    // The pages touched since Clear; none when this system cannot count.
    std::optional<size_t> Touched() const;

private:
    void* data_ = nullptr;
    size_t bytes_ = 0;
};

} // namespace kel::testing
