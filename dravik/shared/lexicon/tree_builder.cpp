#include "dravik/shared/lexicon/tree_builder.h"

#include <algorithm>

#include "dravik/shared/error/error.h"

namespace Tst {
namespace {

std::wstring_view UpToZero(std::wstring_view text) {
    size_t zero = text.find(L'\0');
    return zero == std::wstring_view::npos ? text : text.substr(0, zero);
}

} // namespace

// A run of sorted keys that share their first depth characters and all have
// more: they become one node and what hangs below it, hung on parent's link.
struct CTreeBuilder::Task {
    uint32_t begin;
    uint32_t end;
    uint32_t depth;
    uint32_t parent;
    uint32_t CSimpleNode::*link;
};

CTreeBuilder::CTreeBuilder(CTSTDictionary& tree) : tree_(tree) {
    if (!tree_.Empty()) throw Dravik::CError("Error(Tst::CTreeBuilder::CTreeBuilder): the tree is not empty.");
}

uint32_t CTreeBuilder::Add(std::wstring_view key, const CLexiconEntry& value) {
    key = UpToZero(key);
    if (key.empty()) throw Dravik::CError("trying to add empty pwszkey");
    for (wchar_t c : key)
        if (static_cast<uint32_t>(c) > 0xFFFF)
            throw Dravik::CError("Error(Tst::CTSTDictionary::Insert): a key character lies above U+FFFF.");
    // A tree has at most one node per key character, so this bounds the nodes too.
    if (tree_.values_.Full() || keys_.size() + key.size() >= kNone)
        throw Dravik::CError("Error(Tst::CTSTDictionary::Insert): the tree is full.");

    const uint32_t stored = tree_.values_.Add(value, key, kNone);
    Stage(key, stored);
    return stored;
}

uint32_t CTreeBuilder::AddCopy(std::wstring_view key, const CEntryStore& from, uint32_t index) {
    if (tree_.values_.Full() || keys_.size() + key.size() >= kNone)
        throw Dravik::CError("Error(Tst::CTSTDictionary::Insert): the tree is full.");
    const uint32_t stored = tree_.values_.AddCopy(from, index, kNone);
    Stage(key, stored);
    return stored;
}

void CTreeBuilder::Stage(std::wstring_view key, uint32_t value) {
    Key k {0, static_cast<uint32_t>(keys_.size()), static_cast<uint32_t>(key.size()), value};
    // No key character is zero, so the zeros that pad a short key sort it first.
    for (size_t i = 0; i < 4; ++i) k.prefix = (k.prefix << 16) | (i < key.size() ? static_cast<uint16_t>(key[i]) : 0u);
    for (wchar_t c : key) keys_.push_back(static_cast<char16_t>(c));
    added_.push_back(k);
}

void CTreeBuilder::Build() {
    // Keys in order, the values of one key in the order they were added.
    std::sort(added_.begin(), added_.end(), [&](const Key& a, const Key& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        if (a.length > 4 && b.length > 4) {
            std::u16string_view restA(keys_.data() + a.at + 4, a.length - 4);
            std::u16string_view restB(keys_.data() + b.at + 4, b.length - 4);
            if (int c = restA.compare(restB)) return c < 0;
        } else if (a.length != b.length) {
            return a.length < b.length;
        }
        return a.value < b.value;
    });

    CBlockArray<CSimpleNode>& nodes = tree_.nodes_;
    CEntryStore& values = tree_.values_;
    std::vector<Task> tasks;
    if (!added_.empty()) tasks.push_back({0, static_cast<uint32_t>(added_.size()), 0, kNone, nullptr});
    while (!tasks.empty()) {
        const Task task = tasks.back();
        tasks.pop_back();
        // The middle key's character at this depth makes the node, so that
        // the keys smaller and greater split about evenly below it.
        const auto first = added_.begin() + task.begin, last = added_.begin() + task.end;
        const char16_t c = At(added_[(task.begin + task.end) / 2], task.depth);
        auto charLess = [&](const Key& k, char16_t x) { return At(k, task.depth) < x; };
        auto lessChar = [&](char16_t x, const Key& k) { return x < At(k, task.depth); };
        const auto from = std::lower_bound(first, last, c, charLess);
        const auto to = std::upper_bound(from, last, c, lessChar);

        CSimpleNode node;
        node.character = c;
        node.parent = task.parent;
        // The keys that end here come first in their run, oldest value first.
        auto longer = from;
        for (; longer != to && longer->length == task.depth + 1; ++longer) {
            values.SetNext(longer->value, node.values);
            node.values = longer->value;
        }
        const uint32_t here = nodes.Append(node);
        if (task.parent != kNone) nodes[task.parent].*task.link = here;

        // The next-character run is taken first, so a key's nodes lie close together.
        const auto index = [&](auto it) { return static_cast<uint32_t>(it - added_.begin()); };
        if (to != last) tasks.push_back({index(to), task.end, task.depth, here, &CSimpleNode::hi});
        if (from != first) tasks.push_back({task.begin, index(from), task.depth, here, &CSimpleNode::lo});
        if (longer != to) tasks.push_back({index(longer), index(to), task.depth + 1, here, &CSimpleNode::eq});
    }

    values.Compact();
    keys_ = std::u16string();
    added_ = std::vector<Key>();
}

} // namespace Tst
