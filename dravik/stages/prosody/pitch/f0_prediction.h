#pragma once
// Every phoneme's pitch at 15, 50 and 85 % of its length, from ten decision
// trees. Each syllable with a vowel gets a pitch target; for each target five
// trees predict, one after the other, the span, time, slope, peak value and
// shape of a rise-and-fall accent, and each answer is fed back into the
// context features before the next tree is asked. Set A (F05, F02, F04, F01,
// F03) answers for the syllables inside a phrase, set B (F10, F07, F09, F06,
// F08) for the others, the phrase-final ones above all. The accents and
// straight lines between them are drawn into a curve of one sample per 10 ms,
// the curve is averaged over the thirds of each phoneme, and the results are
// held to two standard deviations around the voice's mean pitch.
//
// Tree answers: span as a share of the syllable's onset and nucleus, time in
// ms after the syllable's start, slope in pitch deviations, value as a
// z-score, shape in -1 ... 1 (the rise takes (1 + shape) / 2 of the span and
// the slope, the fall the rest).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dravik/shared/trees/decision_tree.h"
#include "dravik/stages/prosody/pitch/pitch_features.h"
#include "dravik/stages/prosody/settings/prosody_settings.h"
#include "dravik/stages/prosody/tree/data_tree.h"

class CLogger;

namespace nsDSP {

class CF0Prediction {
public:
    static constexpr size_t kTreeCount = 10;
    // Sees each syllable target's features once its five trees have answered:
    // the feature dump and the tests look through it.
    using FeatureObserver =
        std::function<void(const CDataTree& tree, size_t target, const PitchIntegers& i, const PitchReals& r)>;

    // logger: the handle's, for the out-of-curve notes; settings: the voice's
    // mean pitch and deviation, read at every prediction.
    CF0Prediction(CLogger* logger, const CProsodySettings* settings);
    ~CF0Prediction();
    CF0Prediction(const CF0Prediction&) = delete;
    CF0Prediction& operator=(const CF0Prediction&) = delete;

    // paths: F01.mdl to F10.mdl. All ten must declare the same 73 integer and
    // 12 real features, or the tree reader's format text is thrown; on a
    // thrown text the trees loaded before stay in place.
    void LoadModel(const std::array<std::wstring, kTreeCount>& paths);
    void UnloadModel();
    bool Loaded() const { return loaded_; }

    // The pitch step over tree, whose durations and breaks are set: target
    // kinds, the target list, the five answers per target, the curve, the
    // phonemes' pitch and the clamp. Throws the trees' texts and
    // SynthesizeF0's; phonemes not reached keep pitch -1.
    void Predict(CDataTree& tree);

    // Each syllable's target field: 1 inside a phrase, 2 for the last vowel
    // syllable of a word before a break, -2 for a syllable without a vowel.
    void SetTargetTypes(CDataTree& tree) const;
    void PredictTargets(CDataTree& tree);
    void SynthesizeF0(CDataTree& tree);
    // A new curve of all-zero samples reaching to end seconds.
    void AllocateCurve(float end);
    void DrawTarget(const F0Target& target);
    void ConnectTargets(const F0Target& previous, const F0Target& target);
    void DeterminePhonemeF0(CDataTree& tree);
    void ClampPhonemeF0(CDataTree& tree) const;

    // Every feature -1, no word seen. Once per utterance.
    void ResetFeatures();
    // Brings the features up to date for a target; false for a target
    // without a word. The syllable group is recomputed for every target, the
    // word, clause, phrase and sentence groups when these change.
    bool ComputeFeatures(CDataTree& tree, size_t target);
    // The target group: its type and durations, and the previous target's
    // answers when it was a syllable target.
    void TargetFeatures(const CDataTree& tree, size_t target);

    const PitchIntegers& Integers() const { return i_; }
    const PitchReals& Reals() const { return r_; }
    // The samples, one per 10 ms; empty when no curve was drawn.
    const std::vector<double>& Curve() const { return curve_; }

    FeatureObserver observer;

private:
    enum Parameter : size_t { kSpan, kTime, kSlope, kValue, kShape };
    double Ask(const CDecisionTree& tree);
    void SyllableGroup(CDataTree& tree, int32_t w, int32_t s);
    void WordGroup(CDataTree& tree, int32_t w);
    void ClauseGroup(const CDataTree& tree, int32_t w);
    void PhraseGroup(const CDataTree& tree, int32_t w);
    void SentenceGroup(const CDataTree& tree, int32_t w);
    bool LastTargetOfSentence(const CDataTree& tree, int32_t w, int32_t s) const;
    void Note(const wchar_t* line) const;

    CLogger* logger_;
    const CProsodySettings* settings_;
    std::vector<double> curve_;
    // Set A then set B, each span, time, slope, value, shape.
    std::array<std::unique_ptr<CDecisionTree>, kTreeCount> trees_;
    bool loaded_ = false;
    std::unique_ptr<CFeatureCollection> collection_;
    PitchIntegers i_;
    PitchReals r_;
    int32_t lastWord_ = -1;
};

} // namespace nsDSP
