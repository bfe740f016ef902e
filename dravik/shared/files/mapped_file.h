#pragma once
// A data file mapped privately into the process, so that its pages are the
// page cache's own until written. The kernel may keep a file in the page
// cache as 2 MB folios and map a whole one at the first touch of any of its
// bytes; the mapping here is placed one page off that alignment, so a read
// brings in only the pages around it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Dravik {

class CMappedFile {
public:
    // Maps the whole regular file at path; Open() tells whether it worked.
    CMappedFile(const std::string& path, bool writable);
    // Maps the file open at fd (left open) whole.
    CMappedFile(int fd, bool writable);

    bool Open() const { return data_ != nullptr; }
    char* Data() const { return static_cast<char*>(data_.get()); }
    size_t Size() const { return size_; }
    // Unmaps the file when the last holder lets go.
    const std::shared_ptr<void>& Keep() const { return data_; }

private:
    std::shared_ptr<void> data_;
    size_t size_ = 0;
};

// bytes read from the file open at fd at offset, all of them (false on an
// error or a file that ends first). Reads the page cache without mapping it.
bool ReadFullyAt(int fd, void* into, size_t bytes, uint64_t offset);

} // namespace Dravik
