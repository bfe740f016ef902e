#include "dravik/core/lexicon/tst_dictionary.h"

#include <string>

#include "dravik/core/lexicon/connection_rules.h"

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
    if (key.empty()) throw std::string("trying to add empty pwszkey");
    for (wchar_t c : key)
        if (Code(c) > 0xFFFF) throw std::string("Error(Tst::CTSTDictionary::Insert): a key character lies above U+FFFF.");
    if (values_.Full() || nodes_.Size() >= kNone - key.size())
        throw std::string("Error(Tst::CTSTDictionary::Insert): the tree is full.");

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
    if (!nodes_.Empty()) throw std::string("Error(Tst::CTSTDictionary::CopySelected): the tree is not empty.");
    const uint32_t count = from.nodes_.Size();
    auto isSelected = [&](uint32_t v) { return v < selected.size() && selected[v]; };

    // A node stays when a selected value ends there or a node below it stays.
    // Children always come after their parent, so one backward pass settles it.
    std::vector<bool> keep(count);
    for (uint32_t i = count; i-- > 0;) {
        const CSimpleNode& node = from.nodes_[i];
        bool kept = (node.lo != kNone && keep[node.lo]) || (node.eq != kNone && keep[node.eq]) ||
                    (node.hi != kNone && keep[node.hi]);
        for (uint32_t v = node.values; v != kNone && !kept; v = from.values_.Next(v)) kept = isSelected(v);
        keep[i] = kept;
    }

    // Kept nodes in their old order, so a parent still comes first; the links
    // are mended once every kept node has its new index.
    std::vector<uint32_t> moved(count, kNone);
    std::vector<uint32_t> chain;
    for (uint32_t i = 0; i < count; ++i) {
        if (!keep[i]) continue;
        const CSimpleNode& old = from.nodes_[i];
        CSimpleNode node;
        node.character = old.character;
        node.parent = old.parent == kNone ? kNone : moved[old.parent];
        chain.clear();
        for (uint32_t v = old.values; v != kNone; v = from.values_.Next(v))
            if (isSelected(v)) chain.push_back(v);
        // The oldest first, so that the newest ends up at the head again.
        for (auto v = chain.rbegin(); v != chain.rend(); ++v) node.values = values_.AddCopy(from.values_, *v, node.values);
        moved[i] = nodes_.Append(node);
    }
    auto link = [&](uint32_t old) { return old != kNone && keep[old] ? moved[old] : kNone; };
    for (uint32_t i = 0; i < count; ++i) {
        if (!keep[i]) continue;
        const CSimpleNode& old = from.nodes_[i];
        CSimpleNode& node = nodes_[moved[i]];
        node.lo = link(old.lo);
        node.eq = link(old.eq);
        node.hi = link(old.hi);
    }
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
            CBaseAttributeValue* part = match.Add(values_.Get(v, std::wstring_view(word + start, i + 1 - start)), previous);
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
