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
    nodes_.push_back(node);
    return static_cast<uint32_t>(nodes_.size() - 1);
}

void CTSTDictionary::Insert(std::wstring_view key, const CLexiconEntry& value) {
    key = UpToZero(key);
    if (key.empty()) throw std::string("trying to add empty pwszkey");
    for (wchar_t c : key)
        if (Code(c) > 0xFFFF) throw std::string("Error(Tst::CTSTDictionary::Insert): a key character lies above U+FFFF.");
    if (values_.size() >= kNone - 1 || nodes_.size() >= kNone - key.size())
        throw std::string("Error(Tst::CTSTDictionary::Insert): the tree is full.");

    if (nodes_.empty()) NewNode(static_cast<char16_t>(key[0]), kNone);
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
            StoredValue stored {value, nodes_[at].values, value.secondText == key};
            stored.entry.word.clear();
            if (stored.secondIsWord) stored.entry.secondText.clear();
            values_.push_back(std::move(stored));
            nodes_[at].values = static_cast<uint32_t>(values_.size() - 1);
            return;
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

CLexiconEntry CTSTDictionary::Found(const StoredValue& value, std::wstring_view key) {
    CLexiconEntry entry = value.entry;
    entry.word = key;
    if (value.secondIsWord) entry.secondText = key;
    return entry;
}

bool CTSTDictionary::FindExact(const wchar_t* word, size_t length, CPartialMatch& match) const {
    if (nodes_.empty() || length == 0) return false;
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
            for (uint32_t v = node.values; v != kNone; v = values_[v].next) {
                if (!IsFreeEntry(values_[v].entry)) continue;
                match.Add(Found(values_[v], std::wstring_view(word, length)), nullptr);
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
    uint32_t at = nodes_.empty() ? kNone : 0;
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
        for (uint32_t v = node.values; v != kNone && !budget.Spent(); v = values_[v].next) {
            const CLexiconEntry& entry = values_[v].entry;
            if (!previous && firstMustBeFree && !IsFreeEntry(entry)) continue;
            if (previous && !rules.Allows(entry.code, previous->entry.code, previous)) continue;
            CBaseAttributeValue* part = match.Add(Found(values_[v], std::wstring_view(word + start, i + 1 - start)), previous);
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
