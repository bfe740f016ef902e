#include "dravik/shared/lexicon/tst_dictionary.h"

#include <string>

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/connection_rules.h"
#include "dravik/shared/lexicon/tree_builder.h"

namespace Tst {
namespace {

std::wstring_view UpToZero(std::wstring_view text) {
    size_t zero = text.find(L'\0');
    return zero == std::wstring_view::npos ? text : text.substr(0, zero);
}

// Characters compare as unsigned numbers; one above U+FFFF is greater than
// every node's character, so it never matches.
uint32_t Code(wchar_t c) { return static_cast<uint32_t>(c); }

} // namespace

uint32_t CTSTDictionary::NewNode(char16_t character, uint32_t parent) {
    CSimpleNode node;
    node.character = character;
    node.parent = parent;
    return nodes_.Append(node);
}

uint32_t CTSTDictionary::Insert(std::wstring_view key, const CLexiconEntry& value) {
    key = UpToZero(key);
    if (key.empty()) throw Dravik::CError("trying to add empty pwszkey");
    for (wchar_t c : key)
        if (Code(c) > 0xFFFF)
            throw Dravik::CError("Error(Tst::CTSTDictionary::Insert): a key character lies above U+FFFF.");
    if (values_.Full() || nodes_.Size() >= kNone - key.size())
        throw Dravik::CError("Error(Tst::CTSTDictionary::Insert): the tree is full.");

    if (nodes_.Empty()) NewNode(static_cast<char16_t>(key[0]), kNone);
    uint32_t at = 0;
    size_t i = 0;
    for (;;) {
        const uint32_t c = Code(key[i]);
        const uint32_t here = nodes_[at].character;
        if (c < here) {
            if (nodes_[at].lo == kNone) {
                uint32_t n = NewNode(static_cast<char16_t>(c), at);
                nodes_[at].lo = n;
            }
            at = nodes_[at].lo;
        } else if (c > here) {
            if (nodes_[at].hi == kNone) {
                uint32_t n = NewNode(static_cast<char16_t>(c), at);
                nodes_[at].hi = n;
            }
            at = nodes_[at].hi;
        } else if (i + 1 == key.size()) {
            const uint32_t v = values_.Add(value, key, nodes_[at].values);
            nodes_[at].values = v;
            return v;
        } else {
            if (nodes_[at].eq == kNone) {
                uint32_t n = NewNode(static_cast<char16_t>(key[i + 1]), at);
                nodes_[at].eq = n;
            }
            at = nodes_[at].eq;
            ++i;
        }
    }
}

void CTSTDictionary::CopySelected(const CTSTDictionary& from, const std::vector<bool>& selected) {
    CTreeBuilder builder(*this);
    // Depth first through every node, with the key that ends at it: a node's
    // lo and hi neighbours share its first depth characters, its eq child
    // adds one. The node's selected values go in oldest first.
    struct Visit {
        uint32_t node;
        uint32_t depth;
    };
    std::vector<Visit> visits;
    if (!from.nodes_.Empty()) visits.push_back({0, 0});
    std::wstring key;
    std::vector<uint32_t> chain;
    while (!visits.empty()) {
        const Visit visit = visits.back();
        visits.pop_back();
        const CSimpleNode& node = from.nodes_[visit.node];
        key.resize(visit.depth + 1);
        key[visit.depth] = static_cast<wchar_t>(node.character);
        chain.clear();
        for (uint32_t v = node.values; v != kNone; v = from.values_.Next(v))
            if (v < selected.size() && selected[v]) chain.push_back(v);
        for (auto v = chain.rbegin(); v != chain.rend(); ++v) builder.AddCopy(key, from.values_, *v);
        if (node.hi != kNone) visits.push_back({node.hi, visit.depth});
        if (node.lo != kNone) visits.push_back({node.lo, visit.depth});
        if (node.eq != kNone) visits.push_back({node.eq, visit.depth + 1});
    }
    builder.Build();
}

bool CTSTDictionary::FindExact(const wchar_t* word, size_t length, CPartialMatch& match) const {
    if (nodes_.Empty() || length == 0) return false;
    uint32_t at = 0;
    size_t i = 0;
    while (at != kNone && i < length) {
        const CSimpleNode& node = nodes_[at];
        const uint32_t c = Code(word[i]);
        if (c < node.character) {
            at = node.lo;
        } else if (c > node.character) {
            at = node.hi;
        } else if (++i == length) {
            bool added = false;
            for (uint32_t v = node.values; v != kNone; v = values_.Next(v)) {
                if (!values_.IsFree(v)) continue;
                match.Add(values_.Get(v, std::wstring_view(word, length)), nullptr);
                added = true;
            }
            return added;
        } else {
            at = node.eq;
        }
    }
    return false;
}

bool CTSTDictionary::Walk(const wchar_t* word, size_t length, size_t start, CPartialMatch& match,
                          CBaseAttributeValue* previous, const CConnectionRules& rules, bool firstMustBeFree,
                          Budget& budget) const {
    bool found = false;
    uint32_t at = nodes_.Empty() ? kNone : 0;
    size_t i = start;
    while (at != kNone && i < length && !budget.Spent()) {
        const CSimpleNode& node = nodes_[at];
        const uint32_t c = Code(word[i]);
        if (c < node.character) {
            at = node.lo;
            continue;
        }
        if (c > node.character) {
            at = node.hi;
            continue;
        }
        for (uint32_t v = node.values; v != kNone && !budget.Spent(); v = values_.Next(v)) {
            if (!previous && firstMustBeFree && !values_.IsFree(v)) continue;
            if (previous && !rules.Allows(values_.Code(v), previous->entry.code, previous)) continue;
            CBaseAttributeValue* part = match.Add(values_.Get(v, std::wstring_view(word + start, i + 1 - start)),
                                                  previous);
            ++budget.added;
            if (i + 1 >= length) {
                found = true;
                ++budget.segmentations;
            } else if (Walk(word, length, i + 1, match, part, rules, false, budget)) {
                found = true;
            }
        }
        ++i;
        at = node.eq;
    }
    if (found) return true;
    if (previous) match.Remove(previous);
    return false;
}

bool CTSTDictionary::Segment(const wchar_t* word, size_t length, size_t start, CPartialMatch& match,
                             CBaseAttributeValue* previous, const CConnectionRules& rules) const {
    Budget budget;
    return Walk(word, length, start, match, previous, rules, false, budget);
}

bool CTSTDictionary::SegmentFromFree(const wchar_t* word, size_t length, size_t start, CPartialMatch& match,
                                     CBaseAttributeValue* previous, const CConnectionRules& rules) const {
    Budget budget;
    return Walk(word, length, start, match, previous, rules, true, budget);
}

void CTSTDictionary::Run(std::wstring_view word, CPartialMatch& match, const CConnectionRules& rules, bool exactOnly,
                         bool fromFree) const {
    word = UpToZero(word);
    if (FindExact(word.data(), word.size(), match) || exactOnly || word.size() > kMaxSegmentedLength) return;
    Budget budget;
    Walk(word.data(), word.size(), 0, match, nullptr, rules, fromFree, budget);
}

void CTSTDictionary::Search(std::wstring_view word, CPartialMatch& match, const CConnectionRules& rules,
                            bool exactOnly) const {
    Run(word, match, rules, exactOnly, false);
}

void CTSTDictionary::SearchFromFree(std::wstring_view word, CPartialMatch& match, const CConnectionRules& rules,
                                    bool exactOnly) const {
    Run(word, match, rules, exactOnly, true);
}

} // namespace Tst
