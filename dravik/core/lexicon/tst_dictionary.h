#pragma once
// A ternary search tree keyed by written forms of 16-bit characters; a key
// may carry any number of entries, the newest first. Nodes and values live in
// two arrays and link by index, so a tree of hundreds of thousands of keys
// costs little memory and is freed without recursion.
#include <cstdint>
#include <string_view>
#include <vector>

#include "dravik/core/lexicon/lexicon_entry.h"
#include "dravik/core/lexicon/partial_match.h"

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
    // values already there. Throws "trying to add empty pwszkey" for an empty
    // key and a text for a character above U+FFFF.
    void Insert(std::wstring_view key, const CLexiconEntry& value);

    // Adds each free entry of exactly this word as a first part; true when
    // one was added.
    bool FindExact(const wchar_t* word, size_t length, CPartialMatch& match) const;

    // Adds every segmentation of word[start..] into parts that the rules
    // allow after previous; true when one was complete. A previous part
    // that leads nowhere is removed from the match.
    bool Segment(const wchar_t* word, size_t length, size_t start, CPartialMatch& match,
                 CBaseAttributeValue* previous, const CConnectionRules& rules) const;
    // The same, but a first part must be a free entry.
    bool SegmentFromFree(const wchar_t* word, size_t length, size_t start, CPartialMatch& match,
                         CBaseAttributeValue* previous, const CConnectionRules& rules) const;

    // The exact entries; when there are none and exactOnly is clear, the
    // segmentations.
    void Search(std::wstring_view word, CPartialMatch& match, const CConnectionRules& rules, bool exactOnly) const;
    void SearchFromFree(std::wstring_view word, CPartialMatch& match, const CConnectionRules& rules,
                        bool exactOnly) const;

    // Gives back the arrays' spare room once the tree is filled.
    void Compact() {
        nodes_.shrink_to_fit();
        values_.shrink_to_fit();
    }

    bool Empty() const { return nodes_.empty(); }
    size_t NodeCount() const { return nodes_.size(); }
    size_t ValueCount() const { return values_.size(); }

private:
    // The key is the entry's word and is not stored again; nor is a second
    // text that repeats it. Both are put back when the entry is found.
    struct StoredValue {
        CLexiconEntry entry;
        uint32_t next = kNone; // the next older value of the same key
        bool secondIsWord = false;
    };
    static CLexiconEntry Found(const StoredValue& value, std::wstring_view key);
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

    std::vector<CSimpleNode> nodes_; // nodes_[0] is the root
    std::vector<StoredValue> values_;
};

} // namespace Tst
