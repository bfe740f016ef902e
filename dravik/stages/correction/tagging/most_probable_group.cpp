#include "dravik/stages/correction/tagging/most_probable_group.h"

#include "dravik/shared/words/word_result.h"

namespace Dravik {

size_t MostProbableGroup(const CWordResult& word) {
    float best = -99999.0f;
    size_t keep = 0;
    for (size_t g = 0; g < word.GetGroupCount(); ++g) {
        if (word.GetAnalysisCount(g) == 0) continue;
        const float p = word.GetProbability(g, 0);
        if (p > best) {
            best = p;
            keep = g;
        }
    }
    return keep;
}

void KeepMostProbableGroupOf(CWordResult& word) {
    if (word.GetGroupCount() < 2) return;
    const size_t keep = MostProbableGroup(word);
    for (size_t g = word.GetGroupCount(); g-- > 0;)
        if (g != keep) word.RemoveGroup(g);
}

} // namespace Dravik
