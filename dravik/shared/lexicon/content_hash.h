#pragma once
// A 64-bit hash of a file's bytes that names the file: the lexicon tree saved
// beside the lexicon file carries the hash of the file it was made from. The
// bytes may come in pieces of any size; the hash is that of all of them.
// Eight lanes of 64-bit words keep the multiplications independent, so the
// hash of a few megabytes takes a fraction of a millisecond. Not a guard
// against a file made to collide, only against a file that changed.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Tst {

class CContentHash {
public:
    void Add(std::string_view bytes);
    uint64_t Value() const;
    uint64_t Size() const { return size_; }

private:
    static constexpr size_t kStripe = 64;
    void Stripe(const char* p);

    uint64_t lanes_[8] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull,
                          0x85EBCA77C2B2AE63ull, 0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull, 0x94D049BB133111EBull};
    char pending_[kStripe] = {};
    size_t pendingBytes_ = 0;
    uint64_t size_ = 0;
};

} // namespace Tst
