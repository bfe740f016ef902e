#pragma once
// The result tree of one search: every path from a first part down to a part
// with no next parts is one complete segmentation of the searched word.
#include <memory>
#include <vector>

#include "dravik/shared/lexicon/lexicon_entry.h"

namespace Tst {

// One part of a segmentation; its next parts are the parts that may follow it.
class CBaseAttributeValue {
public:
    CBaseAttributeValue(const CLexiconEntry& e, CBaseAttributeValue* previous) : entry(e), previousPart(previous) {}

    size_t NextPartCount() const { return nextParts.size(); }

    CLexiconEntry entry;
    CBaseAttributeValue* previousPart = nullptr; // none at the first-part level
    std::vector<std::unique_ptr<CBaseAttributeValue>> nextParts;
};

class CPartialMatch {
public:
    // Adds a copy of entry after the other next parts of previous, or as a
    // first part when previous is none.
    CBaseAttributeValue* Add(const CLexiconEntry& entry, CBaseAttributeValue* previous);
    // Removes value with everything below it; returns its previous part.
    CBaseAttributeValue* Remove(CBaseAttributeValue* value);

    const std::vector<std::unique_ptr<CBaseAttributeValue>>& FirstParts() const { return firstParts_; }
    bool Empty() const { return firstParts_.empty(); }

private:
    std::vector<std::unique_ptr<CBaseAttributeValue>> firstParts_;
};

} // namespace Tst
