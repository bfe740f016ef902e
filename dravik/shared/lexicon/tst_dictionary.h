#pragma once
// A ternary search tree keyed by written forms of 16-bit characters; a key
// may carry any number of entries, the newest first. Nodes and values live in
// block arrays and link by 32-bit index, and the values keep their texts in
// shared pools (CEntryStore), so a tree of hundreds of thousands of keys
// costs little memory and is freed without recursion.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/shared/lexicon/block_array.h"
#include "dravik/shared/lexicon/entry_store.h"
#include "dravik/shared/lexicon/lexicon_entry.h"
#include "dravik/shared/lexicon/partial_match.h"

class CConnectionRules;

namespace Tst {

inline constexpr uint32_t kNone = UINT32_MAX;

struct CSimpleNode {
    uint32_t lo = kNone;     // smaller characters
    uint32_t eq = kNone;     // the next character of keys sharing this one
    uint32_t hi = kNone;     // greater characters
    uint32_t parent = kNone; // the node it was created from
    uint32_t values = kNone; // newest value of the keys that end here
    char16_t character = 0;
};

class CTSTDictionary {
public:
    // Segmentation is bounded, so a long run of short keys costs
    // milliseconds: longer words are only looked up whole, and a search
    // stops adding parts once it holds this many complete segmentations or
    // has added this many parts.
    static constexpr size_t kMaxSegmentedLength = 64;
    static constexpr size_t kMaxSegmentations = 64;
    static constexpr size_t kMaxAddedParts = 4096;

    // Stores value under key (up to its first zero character), ahead of the
    // values already there; returns the value's index. Throws "trying to add
    // empty pwszkey" for an empty key and a text for a character above U+FFFF.
    uint32_t Insert(std::wstring_view key, const CLexiconEntry& value);

    // Makes this empty tree hold the values of from whose index is marked in
    // selected, each key's values in the same order, as if they had been
    // inserted one by one; keys left without a value are left out. Built in
    // one pass (CTreeBuilder), far quicker than inserting the values again.
    void CopySelected(const CTSTDictionary& from, const std::vector<bool>& selected);

    // Adds each free entry of exactly this word as a first part; true when
    // one was added.
    bool FindExact(const wchar_t* word, size_t length, CPartialMatch& match) const;

    // Adds every segmentation of word[start..] into parts that the rules
    // allow after previous; true when one was complete. A previous part
    // that leads nowhere is removed from the match.
    bool Segment(const wchar_t* word, size_t length, size_t start, CPartialMatch& match, CBaseAttributeValue* previous,
                 const CConnectionRules& rules) const;
    // The same, but a first part must be a free entry.
    bool SegmentFromFree(const wchar_t* word, size_t length, size_t start, CPartialMatch& match,
                         CBaseAttributeValue* previous, const CConnectionRules& rules) const;

    // The exact entries; when there are none and exactOnly is clear, the
    // segmentations.
    void Search(std::wstring_view word, CPartialMatch& match, const CConnectionRules& rules, bool exactOnly) const;
    void SearchFromFree(std::wstring_view word, CPartialMatch& match, const CConnectionRules& rules,
                        bool exactOnly) const;

    // Gives back the text pools' spare room once the tree is filled.
    void Compact() { values_.Compact(); }

    bool Empty() const { return nodes_.Empty(); }
    size_t NodeCount() const { return nodes_.Size(); }
    size_t ValueCount() const { return values_.Count(); }

private:
    friend class CTreeBuilder;
    friend class CLexiconImage;

    struct Budget {
        size_t segmentations = 0;
        size_t added = 0;
        bool Spent() const { return segmentations >= kMaxSegmentations || added >= kMaxAddedParts; }
    };

    uint32_t NewNode(char16_t character, uint32_t parent);
    bool Walk(const wchar_t* word, size_t length, size_t start, CPartialMatch& match, CBaseAttributeValue* previous,
              const CConnectionRules& rules, bool firstMustBeFree, Budget& budget) const;
    void Run(std::wstring_view word, CPartialMatch& match, const CConnectionRules& rules, bool exactOnly,
             bool fromFree) const;

    // The key is the entry's word and is not stored again: the walk that
    // finds an entry knows it.
    CBlockArray<CSimpleNode> nodes_; // nodes_[0] is the root
    CEntryStore values_;
};

} // namespace Tst
