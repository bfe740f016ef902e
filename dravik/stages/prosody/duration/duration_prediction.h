#pragma once
// Every phoneme's duration from two decision trees: Duration1.mdl for the
// consonants, Duration2.mdl for the vowels. A tree answers a z-score from the
// phoneme's 46 features; the duration is the phone's mean plus its deviation
// times that score (the voice's Duration.dat, read into the phone table by the
// prosody engine).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dravik/shared/trees/decision_tree.h"
#include "dravik/stages/prosody/duration/duration_features.h"
#include "dravik/stages/prosody/tree/data_tree.h"

class CLogger;

namespace nsDSP {

class CDurationPrediction {
public:
    // Which tree answered for a phoneme.
    enum Tree : int32_t { kNoTree = 0, kConsonantTree = 1, kVowelTree = 2 };
    // Sees every phoneme's features as Predict computes them, after its
    // duration was stored: the feature dump and the tests look through it.
    using FeatureObserver = std::function<void(const CDataTree& tree, size_t word, size_t phoneme,
                                               const DurationVector& features, Tree asked)>;

    CDurationPrediction();
    ~CDurationPrediction();
    CDurationPrediction(const CDurationPrediction&) = delete;
    CDurationPrediction& operator=(const CDurationPrediction&) = delete;

    // Loads the two trees. A tree that does not declare exactly 46 integer
    // features and no real one is refused with the tree reader's format text.
    // On a thrown text the trees loaded before stay in place, and the file
    // that failed is named in log (when given).
    void LoadModel(const std::wstring& consonantTree, const std::wstring& vowelTree, CLogger* log = nullptr);
    void UnloadModel();
    bool Loaded() const { return loaded_; }

    // Sets the duration of every Persian phoneme that is not a pause, in the
    // words whose phone string is neither empty nor "_". Throws the trees'
    // texts; phonemes not reached by then keep their durations.
    void Predict(CDataTree& tree);

    // mean + deviation * score in whole ms, truncated toward zero and held to
    // 0 ... 32767.
    static int16_t Duration(float mean, float deviation, double score);

    FeatureObserver observer;

private:
    std::unique_ptr<CDecisionTree> consonants_;
    std::unique_ptr<CDecisionTree> vowels_;
    std::unique_ptr<CFeatureCollection> collection_;
    bool loaded_ = false;
    CDurationFeatures features_;
};

} // namespace nsDSP
