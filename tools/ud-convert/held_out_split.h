#pragma once
// The fixed split of the tagged corpus into training and held-out sentences.
// Every tool that trains on the corpus or evaluates against it uses this rule,
// so no evaluation ever sees a sentence a model was built from: a sentence is
// held out when the 32-bit FNV-1a hash of its sent_id (the UTF-8 text after
// "sent_id = ", trimmed) modulo 100 is below 15.
#include <cstdint>
#include <string_view>

namespace HeldOutSplit {

constexpr uint32_t kFnvOffsetBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;
constexpr uint32_t kHeldOutPercent = 15;

constexpr uint32_t Fnv1a32(std::string_view bytes) {
    uint32_t hash = kFnvOffsetBasis;
    for (char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

// The sent_id without the blanks, tabs and line ends around it.
constexpr std::string_view TrimSentId(std::string_view id) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = id.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return id.substr(first, id.find_last_not_of(kSpace) - first + 1);
}

constexpr bool IsHeldOut(std::string_view sentId) { return Fnv1a32(TrimSentId(sentId)) % 100 < kHeldOutPercent; }

} // namespace HeldOutSplit
