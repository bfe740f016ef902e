#pragma once
// A table from texts to a few numbers each, filled once as the model is read
// and then only looked up: the keys lie end to end in one block and an
// open-addressing index finds them, so the tens of thousands of n-grams of
// the letter-to-sound model cost a few bytes each and no allocation of their
// own. A table can also take its parts where they lie in a mapped image of
// the model; every index is then checked as a look-up uses it, so a damaged
// image answers "not listed" rather than read outside it.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Dravik {

template <size_t kValues>
class CLtsTable {
public:
    // Where a key lies among the keys.
    struct Span {
        uint32_t at;
        uint32_t length;
    };

    // Room for count keys of keyBytes characters in all, so that reading a
    // model grows nothing.
    void Reserve(size_t count, size_t keyBytes) {
        ownSpans_.reserve(count);
        ownValues_.reserve(count * kValues);
        ownKeys_.reserve(keyBytes);
        if (SlotsFor(count) > ownSlots_.size()) Rehash(SlotsFor(count));
        Refresh();
    }

    // Adds the key unless it is there already: the first values stay.
    void Insert(std::string_view key, const std::array<float, kValues>& values) {
        if ((ownSpans_.size() + 1) * 4 > ownSlots_.size() * 3) Rehash(SlotsFor(ownSpans_.size() + 1));
        const size_t slot = SlotOf(key);
        if (ownSlots_[slot] != 0) return;
        ownSpans_.push_back({static_cast<uint32_t>(ownKeys_.size()), static_cast<uint32_t>(key.size())});
        ownValues_.insert(ownValues_.end(), values.begin(), values.end());
        ownKeys_.append(key);
        ownSlots_[slot] = static_cast<uint32_t>(ownSpans_.size());
        Refresh();
    }

    // The key's values, or null when it is not listed.
    const float* Find(std::string_view key) const {
        const size_t entry = EntryOf(key);
        if (entry == 0) return nullptr;
        return kValues ? values_.data() + (entry - 1) * kValues : &kNoValues;
    }
    bool Contains(std::string_view key) const { return EntryOf(key) != 0; }
    size_t Size() const { return spans_.size(); }

    void Clear() {
        ownSpans_ = {};
        ownValues_ = {};
        ownSlots_ = {};
        ownKeys_ = {};
        keep_.reset();
        Refresh();
    }

    // The table's parts, as an image stores them.
    std::span<const Span> Spans() const { return spans_; }
    std::span<const float> Values() const { return values_; }
    std::span<const uint32_t> Slots() const { return slots_; }
    std::string_view Keys() const { return keys_; }

    // Takes parts that lie elsewhere, kept by keep; false (the table left
    // empty) when they cannot be a table's.
    bool Adopt(std::span<const Span> spans, std::span<const float> values, std::span<const uint32_t> slots,
               std::string_view keys, std::shared_ptr<const void> keep) {
        Clear();
        const bool powerOfTwo = !slots.empty() && (slots.size() & (slots.size() - 1)) == 0;
        if (!powerOfTwo || values.size() != spans.size() * kValues || spans.size() >= slots.size()) return false;
        spans_ = spans;
        values_ = values;
        slots_ = slots;
        keys_ = keys;
        keep_ = std::move(keep);
        return true;
    }

private:
    static constexpr float kNoValues = 0;

    // At most three quarters of the slots are taken.
    static size_t SlotsFor(size_t count) {
        size_t slots = 16;
        while (slots * 3 < count * 4) slots *= 2;
        return slots;
    }

    // FNV-1a: the keys are a few units of a few letters each.
    static size_t Hash(std::string_view key) {
        uint64_t h = 14695981039346656037ull;
        for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }

    // The key's entry number + 1, or 0. A slot or span that points outside
    // the table ends the search as "not listed"; so does an index with no
    // empty slot.
    size_t EntryOf(std::string_view key) const {
        if (slots_.empty()) return 0;
        const size_t mask = slots_.size() - 1;
        size_t slot = Hash(key) & mask;
        for (size_t tries = 0; tries < slots_.size(); ++tries, slot = (slot + 1) & mask) {
            const uint32_t at = slots_[slot];
            if (at == 0 || at > spans_.size()) return 0;
            const Span& s = spans_[at - 1];
            if (s.at > keys_.size() || s.length > keys_.size() - s.at) return 0;
            if (keys_.substr(s.at, s.length) == key) return at;
        }
        return 0;
    }

    // The slot holding key, or the empty slot where it belongs (while filling).
    size_t SlotOf(std::string_view key) const {
        const size_t mask = ownSlots_.size() - 1;
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            const uint32_t at = ownSlots_[slot];
            if (at == 0) return slot;
            const Span& s = ownSpans_[at - 1];
            if (std::string_view(ownKeys_).substr(s.at, s.length) == key) return slot;
        }
    }

    void Rehash(size_t slots) {
        ownSlots_.assign(slots, 0);
        const size_t mask = slots - 1;
        for (size_t i = 0; i < ownSpans_.size(); ++i) {
            const Span& s = ownSpans_[i];
            size_t slot = Hash(std::string_view(ownKeys_).substr(s.at, s.length)) & mask;
            while (ownSlots_[slot] != 0) slot = (slot + 1) & mask;
            ownSlots_[slot] = static_cast<uint32_t>(i + 1);
        }
    }

    // The look-ups read the table's own parts.
    void Refresh() {
        spans_ = ownSpans_;
        values_ = ownValues_;
        slots_ = ownSlots_;
        keys_ = ownKeys_;
    }

    std::vector<Span> ownSpans_;
    std::vector<float> ownValues_;
    std::vector<uint32_t> ownSlots_; // entry number + 1; 0 is an empty slot
    std::string ownKeys_;
    std::span<const Span> spans_;
    std::span<const float> values_;
    std::span<const uint32_t> slots_;
    std::string_view keys_;
    std::shared_ptr<const void> keep_; // what adopted parts lie in
};

} // namespace Dravik
