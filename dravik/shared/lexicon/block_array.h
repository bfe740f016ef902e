#pragma once
// A growing array of plain records in fixed blocks, addressed by a 32-bit
// index. It never moves what it holds, so growing needs no copy and no room
// for a second array, and at most one block stands partly empty. It may also
// take over records that lie in memory it does not own (a file mapped
// privately), kept alive by a shared owner: those are read and written in
// place, and growing past them copies only the last, partly filled block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include <sys/mman.h>

namespace Tst {

template <typename T>
class CBlockArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr unsigned kShift = 14; // 16,384 records a block
    static constexpr uint32_t kBlock = 1u << kShift;

    CBlockArray() = default;
    CBlockArray(CBlockArray&&) noexcept = default;
    CBlockArray& operator=(CBlockArray&&) noexcept = default;
    // A copy has blocks of its own.
    CBlockArray(const CBlockArray& other) {
        AppendFilled(other.size_, [&](T* at, uint32_t n) {
            const uint32_t first = size_;
            for (uint32_t i = 0; i < n; ++i) at[i] = other[first + i];
        });
    }
    CBlockArray& operator=(const CBlockArray& other) {
        if (this != &other) *this = CBlockArray(other);
        return *this;
    }

    uint32_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    T& operator[](uint32_t i) { return blocks_[i >> kShift][i & (kBlock - 1)]; }
    const T& operator[](uint32_t i) const { return blocks_[i >> kShift][i & (kBlock - 1)]; }

    // Appends a record and returns its index.
    uint32_t Append(const T& record) {
        if ((size_ & (kBlock - 1)) == 0)
            NewBlock();
        else
            OwnLastBlock();
        (*this)[size_] = record;
        return size_++;
    }

    // Takes count records at first, in memory that keep holds, in place of
    // what the array held. first must be aligned for T and stay writable
    // while keep lives.
    void Adopt(T* first, uint32_t count, std::shared_ptr<void> keep) {
        blocks_.clear();
        owned_.clear();
        for (uint32_t at = 0; at < count; at += kBlock) blocks_.push_back(first + at);
        size_ = count;
        adopted_ = static_cast<uint32_t>(blocks_.size());
        keep_ = std::move(keep);
    }

    // Appends count records that fill(records, n) writes, a stretch of at
    // most one block at a time. The part of a new block that will be filled
    // gets its memory at once rather than a page at each first touch.
    template <typename Fill>
    void AppendFilled(uint32_t count, Fill&& fill) {
        while (count > 0) {
            if ((size_ & (kBlock - 1)) == 0) {
                NewBlock();
                Populate(blocks_.back(), sizeof(T) * std::min(count, kBlock));
            } else {
                OwnLastBlock();
            }
            const uint32_t n = std::min(count, kBlock - (size_ & (kBlock - 1)));
            fill(&(*this)[size_], n);
            size_ += n;
            count -= n;
        }
    }

    // Calls visit(records, first index, n) for each block's stretch in order.
    template <typename Visit>
    void ForEachStretch(Visit&& visit) const {
        for (uint32_t first = 0; first < size_; first += kBlock)
            visit(blocks_[first >> kShift], first, std::min(kBlock, size_ - first));
    }

    // The pages wholly inside [at, at + bytes) get their memory now rather
    // than one at a time at first touch. A kernel without MADV_POPULATE_WRITE
    // (before Linux 5.14) answers EINVAL, and the pages come at first touch.
    static void Populate(void* at, size_t bytes) {
        const uintptr_t page = 4096, from = (reinterpret_cast<uintptr_t>(at) + page - 1) & ~(page - 1),
                        to = (reinterpret_cast<uintptr_t>(at) + bytes) & ~(page - 1);
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, kPopulateWrite);
    }

private:
#ifdef MADV_POPULATE_WRITE
    static constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
    static constexpr int kPopulateWrite = 23;
#endif

    void NewBlock() {
        owned_.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
        blocks_.push_back(owned_.back().get());
    }
    // The records after an adopted stretch are not the array's to write: its
    // last block, when it is adopted, moves into memory of the array's own.
    void OwnLastBlock() {
        if (adopted_ == 0 || blocks_.size() != adopted_) return;
        auto block = std::make_unique_for_overwrite<T[]>(kBlock);
        std::copy_n(blocks_.back(), size_ & (kBlock - 1), block.get());
        blocks_.back() = block.get();
        owned_.push_back(std::move(block));
        --adopted_;
    }

    std::vector<T*> blocks_;                  // every block, in order
    std::vector<std::unique_ptr<T[]>> owned_; // the blocks the array allocated
    std::shared_ptr<void> keep_;              // what holds the adopted blocks
    uint32_t adopted_ = 0;                    // the first blocks, not the array's own
    uint32_t size_ = 0;
};

} // namespace Tst
