#include "dravik/stages/tokens/sentence_cut.h"

namespace Dravik {

void CSentenceCut::Make(int32_t at) {
    at_ = at;
    beforeCut_ = starts_.size();
}

TokenDetectionResult CSentenceCut::Result() const {
    TokenDetectionResult result {at_, true};
    if (beforeCut_ == 0) return result;
    // The latest token at least the context's length before the cut, or the
    // chunk's first when the chunk holds less.
    size_t resume = beforeCut_ - 1;
    while (resume > 0 && at_ - starts_[resume].at < kContextLength) --resume;
    result.context = at_ - starts_[resume].at;
    result.contextLanguage = starts_[resume].language;
    return result;
}

} // namespace Dravik
