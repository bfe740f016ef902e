#include "dravik/shared/lexicon/content_hash.h"

#include <algorithm>
#include <cstring>

namespace Tst {
namespace {

constexpr uint64_t kPrime = 0x9E3779B97F4A7C15ull;

uint64_t Rotate(uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

} // namespace

void CContentHash::Stripe(const char* p) {
    for (int l = 0; l < 8; ++l) {
        uint64_t word;
        std::memcpy(&word, p + 8 * l, 8);
        lanes_[l] = Rotate(lanes_[l] ^ word, 29) * kPrime;
    }
}

void CContentHash::Add(std::string_view bytes) {
    size_ += bytes.size();
    const char* p = bytes.data();
    size_t left = bytes.size();
    if (pendingBytes_ > 0) {
        const size_t take = std::min(left, kStripe - pendingBytes_);
        std::memcpy(pending_ + pendingBytes_, p, take);
        pendingBytes_ += take;
        p += take;
        left -= take;
        if (pendingBytes_ < kStripe) return;
        Stripe(pending_);
        pendingBytes_ = 0;
    }
    for (; left >= kStripe; p += kStripe, left -= kStripe) Stripe(p);
    std::memcpy(pending_, p, left);
    pendingBytes_ = left;
}

uint64_t CContentHash::Value() const {
    uint64_t hash = Mix(size_);
    for (uint64_t lane : lanes_) hash = Mix(hash ^ lane) + kPrime;
    for (size_t i = 0; i < pendingBytes_; ++i) hash = Mix(hash ^ static_cast<unsigned char>(pending_[i])) + kPrime;
    return Mix(hash);
}

} // namespace Tst
