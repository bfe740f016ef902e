#include "dravik/stages/correction/tagging/homophone_pruning.h"

#include <string>

#include "dravik/shared/words/word_result.h"

namespace Dravik {

namespace {

constexpr float kImpossibleBelow = -97.0f;

bool IsSingle(const CWordResult& w, size_t g) { return w.GetAnalysisCount(g) == 1; }

bool IsPronounOrDeterminer(const CWordResult& w, size_t g) {
    const std::string tag = w.GetMarkedTag(g, 0);
    return !tag.empty() && (tag[0] == 'P' || tag[0] == 'D');
}

// Every reading is one morpheme rated impossible: only the most probable
// (the first of equals) stays.
bool KeepOnlyMostProbableWhenAllImpossible(CWordResult& w) {
    size_t best = 0;
    for (size_t g = 0; g < w.GetGroupCount(); ++g) {
        if (!IsSingle(w, g) || w.GetProbability(g, 0) >= kImpossibleBelow) return false;
        if (w.GetProbability(g, 0) > w.GetProbability(best, 0)) best = g;
    }
    for (size_t g = w.GetGroupCount(); g-- > 0;)
        if (g != best) w.RemoveGroup(g);
    return true;
}

} // namespace

void PruneHomophones(CWordResult& w) {
    if (w.GetGroupCount() < 2 || KeepOnlyMostProbableWhenAllImpossible(w)) return;
    long reference = -1;
    bool repeat = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && !(repeat && w.GetGroupCount() > 2)) break;
        std::string referencePhones;
        float referenceProbability = 0.0f;
        for (size_t g = static_cast<size_t>(reference + 1); g < w.GetGroupCount();) {
            if (!IsSingle(w, g)) {
                ++g;
                continue;
            }
            const float p = w.GetProbability(g, 0);
            if (p < kImpossibleBelow) {
                w.RemoveGroup(g);
                continue;
            }
            const std::string phones = w.GetPhones(g, 0);
            if (referencePhones.empty()) {
                reference = static_cast<long>(g);
                referenceProbability = p;
                referencePhones = phones;
                repeat = true;
                ++g;
                continue;
            }
            if (phones != referencePhones) {
                ++g;
                continue;
            }
            repeat = false;
            if (referenceProbability > p) {
                if (IsPronounOrDeterminer(w, g))
                    ++g;
                else
                    w.RemoveGroup(g);
            } else if (referenceProbability < p) {
                if (!IsPronounOrDeterminer(w, g)) {
                    w.RemoveGroup(static_cast<size_t>(reference));
                    --g;
                }
                reference = static_cast<long>(g);
                referenceProbability = p;
                ++g;
            } else {
                ++g;
            }
        }
    }
}

} // namespace Dravik
