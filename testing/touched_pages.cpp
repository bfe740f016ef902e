#include "testing/touched_pages.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

namespace kel::testing {

TouchedPages::TouchedPages(size_t pages) : bytes_(pages * kPageBytes) {
    data_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data_ == MAP_FAILED) throw std::bad_alloc();
    // A huge page would be counted as one.
    madvise(data_, bytes_, MADV_NOHUGEPAGE);
    std::memset(data_, 0, bytes_);
}

TouchedPages::~TouchedPages() { munmap(data_, bytes_); }

bool TouchedPages::Clear() const {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "1";
    refs.flush();
    return static_cast<bool>(refs);
}

std::optional<size_t> TouchedPages::Touched() const {
    char start[32];
    std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(data_));
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool ours = false;
    while (std::getline(smaps, line)) {
        // A mapping's first line is its address range; the counts follow it.
        const size_t dash = line.find('-'), blank = line.find(' ');
        if (dash != std::string::npos && blank != std::string::npos && dash < blank) {
            ours = line.rfind(start, 0) == 0;
            continue;
        }
        if (ours && line.rfind("Referenced:", 0) == 0)
            return static_cast<size_t>(std::atol(line.c_str() + 11)) * 1024 / kPageBytes;
    }
    return std::nullopt;
}

} // namespace kel::testing
