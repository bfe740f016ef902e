#pragma once
// The values of one search tree, kept compactly: each value is a small
// record; phones and second texts lie back to back in two shared text pools,
// each distinct tag is stored once, and a second text that repeats the key is
// not stored at all. An entry is put together again only when it is found.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dravik/shared/lexicon/block_array.h"
#include "dravik/shared/lexicon/lexicon_entry.h"

namespace Tst {

class CEntryStore {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Stores entry, kept under key, ahead of next (the key's older value, or
    // kNone); returns its index. Throws a text when the store is full.
    uint32_t Add(const CLexiconEntry& entry, std::wstring_view key, uint32_t next);

    // Stores a copy of from's value at index ahead of next; returns its index.
    uint32_t AddCopy(const CEntryStore& from, uint32_t index, uint32_t next);

    // The entry at index as it was added; key is the key it is kept under.
    CLexiconEntry Get(uint32_t index, std::wstring_view key) const;

    uint32_t Next(uint32_t index) const { return records_[index].next; }
    void SetNext(uint32_t index, uint32_t next) { records_[index].next = next; }
    int32_t Code(uint32_t index) const { return records_[index].code; }
    bool IsFree(uint32_t index) const { return tagFree_[records_[index].tag] != 0; }

    uint32_t Count() const { return records_.Size(); }
    bool Full() const { return records_.Size() >= kNone - 1; }

    // Gives back the pools' spare room once the tree is filled.
    void Compact();

private:
    friend class CLexiconImage;

    struct Record {
        int32_t code;
        float probability;
        uint32_t next;   // the next older value of the same key
        uint32_t tag;    // index into tags_
        uint32_t phones; // where the phones start in narrow_
        uint32_t second; // kSameAsKey, an offset into wide_, or kOwnText plus an index into ownTexts_
    };
    static constexpr uint32_t kSameAsKey = kNone;
    static constexpr uint32_t kOwnText = 0x80000000u;

    uint32_t Tag(const std::string& tag);
    uint32_t PoolNarrow(std::string_view text);
    template <typename Text>
    uint32_t PoolWide(Text text);
    std::string_view Narrow(uint32_t at) const;
    std::u16string_view Wide(uint32_t at) const;
    template <typename Text>
    bool SameWide(uint32_t at, Text text) const;

    CBlockArray<Record> records_;
    // Texts in the pools are led by their length, so they may hold any
    // character, a zero included.
    std::string narrow_;
    std::u16string wide_;
    // The rare second texts with characters beyond 16 bits.
    std::vector<std::wstring> ownTexts_;
    std::vector<std::string> tags_;
    std::vector<uint8_t> tagFree_;
    std::unordered_map<std::string, uint32_t> tagIndex_;
};

} // namespace Tst
