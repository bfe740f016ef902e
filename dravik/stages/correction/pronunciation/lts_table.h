#pragma once
// A table from texts to values, filled once as the model is read and then only
// looked up: the keys lie end to end in one block and an open-addressing index
// finds them, so the tens of thousands of n-grams of the letter-to-sound model
// cost a few bytes each and no allocation of their own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Dravik {

template <typename T>
class CLtsTable {
public:
    // Room for count keys of keyBytes characters in all, so that reading a
    // model grows nothing.
    void Reserve(size_t count, size_t keyBytes) {
        entries_.reserve(count);
        keys_.reserve(keyBytes);
        if (SlotsFor(count) > slots_.size()) Rehash(SlotsFor(count));
    }

    // Adds the key unless it is there already: the first value stays.
    void Insert(std::string_view key, const T& value) {
        if ((entries_.size() + 1) * 4 > slots_.size() * 3) Rehash(SlotsFor(entries_.size() + 1));
        size_t slot = SlotOf(key);
        if (slots_[slot] != 0) return;
        entries_.push_back({static_cast<uint32_t>(keys_.size()), static_cast<uint32_t>(key.size()), value});
        keys_.append(key);
        slots_[slot] = static_cast<uint32_t>(entries_.size());
    }

    const T* Find(std::string_view key) const {
        if (slots_.empty()) return nullptr;
        const uint32_t at = slots_[SlotOf(key)];
        return at == 0 ? nullptr : &entries_[at - 1].value;
    }

    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t Size() const { return entries_.size(); }

    void Clear() {
        entries_ = {};
        keys_ = {};
        slots_ = {};
    }

private:
    struct Entry {
        uint32_t at;
        uint32_t length;
        T value;
    };

    // At most three quarters of the slots are taken.
    static size_t SlotsFor(size_t count) {
        size_t slots = 16;
        while (slots * 3 < count * 4) slots *= 2;
        return slots;
    }

    std::string_view KeyOf(const Entry& e) const { return std::string_view(keys_).substr(e.at, e.length); }

    // FNV-1a: the keys are a few units of a few letters each.
    static size_t Hash(std::string_view key) {
        uint64_t h = 14695981039346656037ull;
        for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }

    // The slot holding key, or the empty slot where it belongs.
    size_t SlotOf(std::string_view key) const {
        const size_t mask = slots_.size() - 1;
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            const uint32_t at = slots_[slot];
            if (at == 0 || KeyOf(entries_[at - 1]) == key) return slot;
        }
    }

    void Rehash(size_t slots) {
        slots_.assign(slots, 0);
        const size_t mask = slots - 1;
        for (size_t i = 0; i < entries_.size(); ++i) {
            size_t slot = Hash(KeyOf(entries_[i])) & mask;
            while (slots_[slot] != 0) slot = (slot + 1) & mask;
            slots_[slot] = static_cast<uint32_t>(i + 1);
        }
    }

    std::vector<Entry> entries_;
    std::string keys_;
    std::vector<uint32_t> slots_; // entry number + 1; 0 is an empty slot
};

} // namespace Dravik
