#pragma once
// The 46 integer context features D0 to D45 that the duration trees ask about
// one phoneme: the phoneme and up to two before and three after it, its
// syllable and the neighbouring ones, and its word within the phrase. Feature
// slot k + 1 of a duration tree holds Dk; the order and the definitions are
// the contract with every duration tree.
//
// The vector is brought up to date phoneme by phoneme, in utterance order:
// the word group is recomputed when the word changes, the syllable group when
// the syllable changes, the phoneme group always. Parts of it slide from the
// previous phoneme or syllable instead of being recomputed (see Compute).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dravik/stages/prosody/tree/data_tree.h"

namespace nsDSP {

constexpr size_t kDurationFeatureCount = 46;
using DurationVector = std::array<int32_t, kDurationFeatureCount>;

// The name of each feature, as the tree sources and the feature dump write it.
extern const std::array<std::string_view, kDurationFeatureCount> kDurationFeatureNames;

class CDurationFeatures {
public:
    CDurationFeatures() { Reset(); }
    // Every feature -1; no word or syllable seen.
    void Reset();
    // The vector for phoneme j of word w of tree.
    void Compute(const CDataTree& tree, size_t w, size_t j);
    const DurationVector& Values() const { return d_; }

private:
    void ComputeWord(const CWordList& words, size_t w);
    void ComputeSyllable(const CDataTree& tree, size_t w, int32_t y);
    void ComputePhoneme(const CWordList& words, size_t w, size_t j, int32_t y);
    void Describe(size_t at, const CPhoneme* phoneme);
    void DescribeSyllable(size_t at, const CWord* word, int32_t s);

    DurationVector d_;
    int32_t lastWord_ = -1;
    int32_t lastSyllable_ = -1;
};

} // namespace nsDSP
