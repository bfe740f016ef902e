#include "dravik/stages/correction/tagging/pos_trigram_search.h"

#include <exception>

#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/log_failure.h"
#include "dravik/stages/correction/tagging/homophone_pruning.h"
#include "dravik/stages/correction/tagging/pos_candidates.h"
#include "dravik/stages/correction/tagging/pos_model.h"
#include "dravik/stages/correction/tagging/pos_tags.h"

namespace Dravik {

namespace {

constexpr double kNoPath = -9.0e9;

[[noreturn]] void Fail(const char* text) { throw CError(text); }

const char kNoCandidate[] =
    "Error(CPOSDisambiguator::SearchCorrectPOS): m_vcStreamObjects[T].vcAmbiguateWords.size()==0";
const char kNegativeIndex[] = "Error(CPOSDisambiguator::SearchCorrectPOS): Index<0";

} // namespace

void CPosTrigramSearch::Run(CProcessText& sentence) {
    ClearSearchState();
    PruneHomophones(sentence);
    BuildCandidates(sentence);
    SearchCorrectPOS();
    ApplyChosenTags(sentence);
}

void CPosTrigramSearch::ClearSearchState() {
    m_vcStreamObjects.clear();
    chosen.clear();
}

void CPosTrigramSearch::PruneHomophones(CProcessText& sentence) {
    try {
        for (auto& word : sentence.words) Dravik::PruneHomophones(*word);
    } catch (...) {
        LogFailure(logger_, std::current_exception(), L"unhandled exception.", FailureLine::kInsteadOfText);
    }
}

void CPosTrigramSearch::BuildCandidates(const CProcessText& sentence) {
    m_vcStreamObjects = Dravik::BuildCandidates(sentence.words, model_);
}

bool CPosTrigramSearch::SearchCorrectPOS() {
    auto& positions = m_vcStreamObjects;
    for (size_t d = 2; d < positions.size(); ++d) {
        const auto& previous = positions[d - 1].vcAmbiguateWords;
        const auto& twoBack = positions[d - 2].vcAmbiguateWords;
        for (CAmbiguateWord& c : positions[d].vcAmbiguateWords) {
            if (c.state == kEarlierOfItsTag) continue;
            for (const CAmbiguateWord& b : previous) {
                c.scores.push_back(kNoPath);
                c.backPointers.push_back(-1);
                if (b.state == kEarlierOfItsTag) continue;
                double best = kNoPath;
                int32_t from = -1;
                for (size_t a = 0; a < twoBack.size(); ++a) {
                    if (twoBack[a].state == kEarlierOfItsTag) continue;
                    const double path = model_.GetTrigramLogProb(c.tag, b.tag, twoBack[a].tag) + b.scores.at(a);
                    if (path > best) {
                        best = path;
                        from = static_cast<int32_t>(a);
                    }
                }
                c.scores.back() = c.emission + best;
                c.backPointers.back() = from;
            }
        }
    }
    BackTrack();
    return true;
}

void CPosTrigramSearch::BackTrack() {
    const auto& positions = m_vcStreamObjects;
    // Back from the closing positions: the chosen candidate at k is where
    // the path through the chosen ones at k + 1 and k + 2 came from.
    const size_t words = positions.size() >= 4 ? positions.size() - 4 : 0;
    chosen.assign(words, 0);
    if (words == 0) return;
    std::vector<int32_t> at(positions.size(), 0);
    for (size_t k = positions.size() - 2; k-- > 2;) {
        const auto& later = positions[k + 2].vcAmbiguateWords;
        if (static_cast<size_t>(at[k + 2]) >= later.size()) Fail(kNoCandidate);
        const std::vector<int32_t>& pointers = later[at[k + 2]].backPointers;
        if (static_cast<size_t>(at[k + 1]) >= pointers.size()) Fail(kNoCandidate);
        const int32_t index = pointers[at[k + 1]];
        if (index < 0) Fail(kNegativeIndex);
        if (static_cast<size_t>(index) >= positions[k].vcAmbiguateWords.size()) Fail(kNoCandidate);
        at[k] = index;
        chosen[k - 2] = index;
    }
}

void CPosTrigramSearch::ApplyChosenTags(CProcessText& sentence) {
    try {
        for (size_t i = 0; i < sentence.words.size() && i < chosen.size(); ++i) {
            CWordResult& word = *sentence.words[i];
            const auto& candidates = m_vcStreamObjects.at(i + 2).vcAmbiguateWords;
            const CAmbiguateWord& pick = candidates.at(chosen[i]);
            if (candidates[0].state == kOpenClassGuess) {
                // A guess of a tag the model lacks is read as a noun, as
                // without the search.
                word.SetMarkedTag(0, 0, pick.tag >= 0 && pick.tag < kPosTagCount ? PosTagTable[pick.tag] : "N");
                continue;
            }
            if (word.GetGroupCount() < 2) continue;
            // Of the readings of the chosen tag (a compound split and the
            // whole word, two nouns), the one whose score the search used.
            size_t keep = word.GetGroupCount();
            float best = 0.0f;
            for (size_t g = 0; g < word.GetGroupCount() && g < candidates.size(); ++g) {
                if (candidates[g].tag != pick.tag) continue;
                const float emission = GroupEmission(word, g);
                if (keep == word.GetGroupCount() || emission > best) {
                    keep = g;
                    best = emission;
                }
            }
            if (keep == word.GetGroupCount()) continue;
            for (size_t g = word.GetGroupCount(); g-- > 0;)
                if (g != keep) word.RemoveGroup(g);
        }
    } catch (...) {
        LogFailure(logger_, std::current_exception(), L"unhandled exception.", FailureLine::kInsteadOfText);
    }
}

} // namespace Dravik
