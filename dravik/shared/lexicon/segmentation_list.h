#pragma once
// Search results handed to callers: segmentations in the search's order, each
// a list of owned entry copies, first part first.
#include <memory>
#include <vector>

#include "dravik/shared/lexicon/lexicon_entry.h"
#include "dravik/shared/lexicon/partial_match.h"

class CSegmentation {
public:
    int Count() const { return static_cast<int>(parts_.size()); }
    // None for an index out of range, a negative one included.
    const CLexiconEntry* At(int index) const {
        return index >= 0 && index < Count() ? parts_[static_cast<size_t>(index)].get() : nullptr;
    }
    void Append(const CLexiconEntry& entry) { parts_.push_back(std::make_unique<CLexiconEntry>(entry)); }

private:
    std::vector<std::unique_ptr<CLexiconEntry>> parts_;
};

class CSegmentationList {
public:
    // Appends one segmentation per complete path of the match, depth first.
    void FromMatch(const Tst::CPartialMatch& match);

    int Count() const { return static_cast<int>(list_.size()); }
    const CSegmentation* At(int index) const {
        return index >= 0 && index < Count() ? list_[static_cast<size_t>(index)].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<CSegmentation>> list_;
};
