#pragma once
// A growing array of plain records in fixed blocks, addressed by a 32-bit
// index. It never moves what it holds, so growing needs no copy and no room
// for a second array, and at most one block stands partly empty.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace Tst {

template <typename T>
class CBlockArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr unsigned kShift = 14; // 16,384 records a block
    static constexpr uint32_t kBlock = 1u << kShift;

    uint32_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    T& operator[](uint32_t i) { return blocks_[i >> kShift][i & (kBlock - 1)]; }
    const T& operator[](uint32_t i) const { return blocks_[i >> kShift][i & (kBlock - 1)]; }

    // Appends a record and returns its index.
    uint32_t Append(const T& record) {
        if ((size_ & (kBlock - 1)) == 0) blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
        (*this)[size_] = record;
        return size_++;
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    uint32_t size_ = 0;
};

} // namespace Tst
