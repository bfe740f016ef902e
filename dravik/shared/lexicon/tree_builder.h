#pragma once
// Fills an empty search tree with many keys at once, as the lexicon load does.
// Values are stored as they come and the keys are put into the tree in one
// pass at the end, from sorted order: each level of the tree comes out
// balanced and every node lies near the nodes searched after it. The tree
// then answers every search exactly as if the values had been inserted one by
// one in the order they were added; only its inner shape differs, and
// building it costs a fraction of the time of inserting key by key.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/shared/lexicon/lexicon_entry.h"
#include "dravik/shared/lexicon/tst_dictionary.h"

namespace Tst {

class CTreeBuilder {
public:
    // tree must be empty and stays in use by the builder until Build.
    explicit CTreeBuilder(CTSTDictionary& tree);

    // Stores value under key (up to its first zero character), as
    // CTSTDictionary::Insert does and with the same errors; returns the
    // value's index. The key joins the tree at Build.
    uint32_t Add(std::wstring_view key, const CLexiconEntry& value);

    // The same with a copy of the value at index in another tree's store;
    // key must be a valid key.
    uint32_t AddCopy(std::wstring_view key, const CEntryStore& from, uint32_t index);

    // Puts every key added into the tree and frees the builder's own memory.
    void Build();

private:
    struct Key {
        uint64_t prefix; // the first four characters, for quick comparison
        uint32_t at;     // where the key starts in keys_
        uint32_t length;
        uint32_t value;
    };
    struct Task;

    void Stage(std::wstring_view key, uint32_t value);

    char16_t At(const Key& key, uint32_t depth) const { return keys_[key.at + depth]; }

    CTSTDictionary& tree_;
    std::u16string keys_;
    std::vector<Key> added_;
};

} // namespace Tst
