#include "dravik/shared/lexicon/segmentation_list.h"

namespace {

void Walk(const std::vector<std::unique_ptr<Tst::CBaseAttributeValue>>& level, std::vector<const CLexiconEntry*>& path,
          std::vector<std::unique_ptr<CSegmentation>>& out) {
    for (const auto& value : level) {
        path.push_back(&value->entry);
        if (!value->nextParts.empty()) {
            Walk(value->nextParts, path, out);
        } else {
            auto segmentation = std::make_unique<CSegmentation>();
            for (const CLexiconEntry* part : path) segmentation->Append(*part);
            out.push_back(std::move(segmentation));
        }
        path.pop_back();
    }
}

} // namespace

void CSegmentationList::FromMatch(const Tst::CPartialMatch& match) {
    std::vector<const CLexiconEntry*> path;
    Walk(match.FirstParts(), path, list_);
}
