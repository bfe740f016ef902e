#pragma once
// The part-of-speech trigram model: base-10 log probabilities over the 35
// tags of PosTagTable, read from the model file, and the two look-ups with
// back-off that the search asks. File (whitespace-separated numbers):
//   N1 N2 N3
//   N1 lines: tag, log probability, back-off weight
//   N2 lines: earlier tag, later tag, log probability, back-off weight
//   N3 lines: tag two back, previous tag, current tag, log probability
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dravik/stages/correction/tagging/pos_tags.h"

namespace Dravik {

class CPosModel {
public:
    // An entry at or above this value is absent.
    static constexpr float kAbsent = 1000.0f;
    static constexpr float kImpossible = -99.0f;

    CPosModel();

    // Reads the file at path once; later calls do nothing. Throws the
    // library's exception with a text "Error(CPOSDisambiguator::LoadModel): ..."
    // when the file cannot be opened or read as a model.
    bool LoadModel(const std::wstring& path);
    bool IsLoaded() const { return loaded_; }

    // The number of a tag the file gives a single-tag line, or -1.
    int GetTagIndex(const std::string& tag) const;
    // Tag -1 stands for no tag in both look-ups.
    float GetBigramLogProb(int current, int previous) const;
    float GetTrigramLogProb(int current, int previous, int twoBack) const;
    // A tag's own log probability (-99 for -1).
    float GetSingleLogProb(int tag) const;

private:
    struct Pair {
        float logProb = kAbsent;
        float backoff = 0.0f;
    };

    void Parse(const std::string& text);
    const Pair& PairAt(int earlier, int later) const { return pairs_[earlier * kPosTagCount + later]; }

    std::map<std::string, int> tagMap_;
    std::vector<Pair> singles_;
    std::vector<Pair> pairs_;
    std::vector<float> triples_;
    bool loaded_ = false;
};

} // namespace Dravik
