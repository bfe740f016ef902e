#include "dravik/stages/correction/tagging/pos_candidates.h"

#include <algorithm>

#include "dravik/stages/correction/tagging/pos_disambiguator.h"
#include "dravik/stages/correction/tagging/pos_model.h"
#include "dravik/stages/correction/tagging/pos_tags.h"

namespace Dravik {

namespace {

// The opening positions start every path with the score 0; the closing
// ones are scored by the search like a word.
CAmbiguateWord Edge(int32_t tag, bool opening) {
    CAmbiguateWord c;
    c.tag = tag;
    if (opening) c.scores = {0.0};
    return c;
}

std::string FoldedTag(const CWordResult& word, size_t g) {
    std::vector<std::string> tags;
    for (size_t a = 0; a < word.GetAnalysisCount(g); ++a) tags.push_back(word.GetMarkedTag(g, a));
    return FoldMorphemeTags(tags);
}

CStreamObject WordPosition(const CWordResult& word, const CPosModel& model) {
    CStreamObject position;
    if (CPOSDisambiguator::IsUnanalysed(word)) {
        // Exactly the four guesses, however many readings the word came with.
        for (const char* guess : OpenClassTagTable) {
            CAmbiguateWord c;
            c.tag = model.GetTagIndex(guess);
            c.state = kOpenClassGuess;
            c.emission = model.GetSingleLogProb(c.tag);
            position.vcAmbiguateWords.push_back(std::move(c));
        }
        return position;
    }
    std::string lastFolded;
    for (size_t g = 0; g < word.GetGroupCount(); ++g) {
        CAmbiguateWord c;
        lastFolded = FoldedTag(word, g);
        c.tag = word.GetAnalysisCount(g) == 0 ? -1 : model.GetTagIndex(NormalizeTag(lastFolded));
        c.emission = GroupEmission(word, g);
        position.vcAmbiguateWords.push_back(std::move(c));
    }
    if (!position.vcAmbiguateWords.empty()) {
        if (lastFolded == "[S]")
            position.vcAmbiguateWords[0].tag = kSentenceTag;
        else if (lastFolded == "[C]" || lastFolded == "[P]")
            position.vcAmbiguateWords[0].tag = kCommaTag;
    }
    return position;
}

} // namespace

float GroupEmission(const CWordResult& word, size_t g) {
    float sum = 0.0f;
    for (size_t a = 0; a < word.GetAnalysisCount(g); ++a) sum += word.GetProbability(g, a);
    return sum;
}

std::vector<CStreamObject> BuildCandidates(const CProcessText::WordList& words, const CPosModel& model) {
    std::vector<CStreamObject> positions;
    positions.push_back({{Edge(-1, true)}});
    positions.push_back({{Edge(kSentenceTag, true)}});
    for (const auto& word : words) positions.push_back(WordPosition(*word, model));
    positions.push_back({{Edge(kSentenceTag, false)}});
    positions.push_back({{Edge(-1, false)}});
    MarkRepeatedTags(positions);
    return positions;
}

void MarkRepeatedTags(std::vector<CStreamObject>& positions) {
    for (size_t d = 2; d + 1 < positions.size(); ++d) {
        auto& candidates = positions[d].vcAmbiguateWords;
        if (candidates.empty()) {
            candidates.push_back(CAmbiguateWord {});
            continue;
        }
        for (size_t i = 0; i < candidates.size(); ++i) {
            // The four guesses stay guesses even when a model lacking their
            // tags gives several of them no tag.
            if (candidates[i].state == kOpenClassGuess) continue;
            bool shared = false, later = false;
            for (size_t j = 0; j < candidates.size(); ++j) {
                if (j == i || candidates[j].tag != candidates[i].tag || candidates[j].state == kOpenClassGuess)
                    continue;
                shared = true;
                later = later || j > i;
            }
            if (shared) candidates[i].state = later ? kEarlierOfItsTag : kLastOfItsTag;
        }
        // Only the last candidate of a tag is searched: it stands for its
        // tag's best reading, the one kept when the tag is chosen.
        for (auto& last : candidates) {
            if (last.state != kLastOfItsTag) continue;
            for (const auto& other : candidates)
                if (other.state == kEarlierOfItsTag && other.tag == last.tag)
                    last.emission = std::max(last.emission, other.emission);
        }
    }
}

} // namespace Dravik
