#include "dravik/stages/prosody/pitch/f0_prediction.h"

#include <algorithm>
#include <cmath>

#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/stages/prosody/phones/phone_table.h"
#include "platform/text/utf.h"

namespace nsDSP {
namespace {

// The tree reader's text for a file it cannot take.
const char kIncorrectFormat[] = "Error(CDecisionTree::LoadTreeFromFile) : Incorrect file format";
constexpr int32_t kSlotCount = static_cast<int32_t>(kPitchIntegerCount + kPitchRealCount) + 1;
// Which file answers each parameter: set A (span, time, slope, value, shape)
// then set B, as indices into F01.mdl ... F10.mdl.
constexpr std::array<size_t, CF0Prediction::kTreeCount> kFileOf = {4, 1, 3, 0, 2, 9, 6, 8, 5, 7};
// The file whose feature collection all ten trees are filled from: F04.mdl.
constexpr size_t kCollectionFile = 3;
// A slope or pitch beyond this many Hz means a broken tree; keeping them
// finite keeps every sample of the curve a number.
constexpr double kPitchLimit = 1e5;

std::vector<int32_t> TypesOf(const CFeatureCollection& features) {
    std::vector<int32_t> types;
    for (int32_t slot = 1; slot < features.Count(); ++slot) {
        const CtxCommon::CFeature* feature = features[slot];
        types.push_back(feature ? feature->Type() : -1);
    }
    return types;
}

bool HasPitchLayout(const CFeatureCollection* features) {
    if (!features || features->Count() != kSlotCount) return false;
    const std::vector<int32_t> types = TypesOf(*features);
    const auto reals = std::count(types.begin(), types.end(), CtxCommon::kRealFeature);
    const auto integers = std::count(types.begin(), types.end(), CtxCommon::kIntegerFeature);
    return reals == static_cast<long>(kPitchRealCount) && integers == static_cast<long>(kPitchIntegerCount);
}

bool VowelNucleus(const CWord& word, const CSyllable& syllable) {
    if (syllable.nucleus < 0 || static_cast<size_t>(syllable.nucleus) >= word.phonemes.size()) return false;
    return IsVowel(word.phonemes[static_cast<size_t>(syllable.nucleus)]);
}

// An answer as a 32-bit float; a leaf beyond the float range becomes its end.
float ToFloat(double value) {
    constexpr double kLargest = 3.4e38;
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

float Bounded(double value, double low, double high) {
    if (!(value >= low)) return static_cast<float>(low); // NaN too
    return static_cast<float>(std::min(value, high));
}

} // namespace

CF0Prediction::CF0Prediction(CLogger* logger, const CProsodySettings* settings) : logger_(logger), settings_(settings) {
    ResetFeatures();
}

CF0Prediction::~CF0Prediction() = default;

void CF0Prediction::LoadModel(const std::array<std::wstring, kTreeCount>& paths) {
    std::array<std::unique_ptr<CDecisionTree>, kTreeCount> files;
    for (size_t k = 0; k < kTreeCount; ++k) {
        files[k] = std::make_unique<CDecisionTree>();
        Dravik::ReadingFile(logger_, paths[k], [&] {
            files[k]->LoadTreeFromFile(kel::text::WideToUtf8(paths[k]));
            if (!HasPitchLayout(files[k]->GetFeatureCollection())) throw Dravik::CError(kIncorrectFormat);
        });
    }
    // Every tree is filled from F04's collection, so all must share its layout.
    const std::vector<int32_t> layout = TypesOf(*files[kCollectionFile]->GetFeatureCollection());
    for (const auto& file : files)
        if (TypesOf(*file->GetFeatureCollection()) != layout) throw Dravik::CError(kIncorrectFormat);
    collection_ = std::make_unique<CFeatureCollection>(*files[kCollectionFile]->GetFeatureCollection());
    for (size_t k = 0; k < kTreeCount; ++k) trees_[k] = std::move(files[kFileOf[k]]);
    loaded_ = true;
}

void CF0Prediction::UnloadModel() {
    if (!loaded_) return;
    for (auto& tree : trees_) tree.reset();
    loaded_ = false;
}

void CF0Prediction::Note(const wchar_t* line) const {
    if (logger_) logger_->Log(line);
}

void CF0Prediction::Predict(CDataTree& tree) {
    if (!loaded_) throw Dravik::CError("Error(CF0Prediction::Predict): the pitch trees are not loaded.");
    curve_.clear();
    ResetFeatures();
    SetTargetTypes(tree);
    tree.BuildPitchTargets();
    PredictTargets(tree);
    SynthesizeF0(tree);
    DeterminePhonemeF0(tree);
    ClampPhonemeF0(tree);
}

void CF0Prediction::SetTargetTypes(CDataTree& tree) const {
    CWordList& words = tree.words;
    for (size_t w = 0; w < words.size(); ++w) {
        CWord& word = words[w];
        const size_t count = word.syllables.size();
        for (size_t k = 0; k < count; ++k) {
            CSyllable& syllable = word.syllables[k];
            if (word.breakLevel > 0 && k + 1 == count) {
                // The phrase's last vowel carries its end; a final syllable
                // without one keeps its kind and passes the end back.
                if (VowelNucleus(word, syllable)) {
                    syllable.target = TargetType::kPhraseFinal;
                } else if (k >= 1 && VowelNucleus(word, word.syllables[k - 1])) {
                    word.syllables[k - 1].target = TargetType::kPhraseFinal;
                } else if (w >= 1 && !words[w - 1].syllables.empty() &&
                           VowelNucleus(words[w - 1], words[w - 1].syllables.back())) {
                    words[w - 1].syllables.back().target = TargetType::kPhraseFinal;
                }
                continue;
            }
            syllable.target = VowelNucleus(word, syllable) ? TargetType::kSyllable : TargetType::kNone;
        }
    }
}

double CF0Prediction::Ask(const CDecisionTree& tree) {
    collection_->LoadValuesFromArraies(r_.data(), static_cast<int32_t>(r_.size()), i_.data(),
                                       static_cast<int32_t>(i_.size()));
    return tree.Predict(collection_.get());
}

void CF0Prediction::PredictTargets(CDataTree& tree) {
    if (!loaded_) throw Dravik::CError("Error(CF0Prediction::Predict): the pitch trees are not loaded.");
    std::vector<F0Target>& targets = tree.pitchTargets;
    const double mean = settings_->f0mean;
    const double deviation = settings_->f0std;
    // A wild tree's span or time is held to the utterance, so the curve's
    // loops stay as short as the utterance.
    const double end = targets.empty() ? 0.0 : std::max(0.0f, targets.back().m_fPosEnd);
    for (size_t n = 0; n < targets.size(); ++n) {
        if (targets[n].m_nType == TargetType::kPause || targets[n].m_nType == TargetType::kBoundary) continue;
        if (!ComputeFeatures(tree, n)) continue;
        TargetFeatures(tree, n);
        F0Target& t = targets[n];
        const float d = static_cast<float>(static_cast<int32_t>(t.m_nDuration) - t.m_nCoda) / 1000.0f;
        const size_t set = t.m_nType == TargetType::kSyllable ? 0 : 5;

        t.m_fSpan = Bounded(ToFloat(Ask(*trees_[set + kSpan])) * d, 0.0, end);
        r_[6] = d != 0.0f ? static_cast<double>(t.m_fSpan) / d : -1.0;
        t.m_fTime = Bounded(t.m_fPosStart + ToFloat(Ask(*trees_[set + kTime])) / 1000.0f, 0.0, end);
        r_[7] = (static_cast<double>(t.m_fTime) - t.m_fPosStart) * 1000.0;
        t.m_fSlope = Bounded(Ask(*trees_[set + kSlope]) * deviation, -kPitchLimit, kPitchLimit);
        r_[9] = deviation != 0.0 ? t.m_fSlope / deviation : -1.0;
        t.m_fValue = Bounded(Ask(*trees_[set + kValue]) * deviation + mean, -kPitchLimit, kPitchLimit);
        r_[11] = deviation != 0.0 ? (t.m_fValue - mean) / deviation : -1.0;
        // The shape is a share of the span: outside -1 ... 1 one phase would
        // run backwards and the other past the span.
        t.m_fShape = Bounded(Ask(*trees_[set + kShape]), -1.0, 1.0);
        if (observer) observer(tree, n, i_, r_);
    }
}

} // namespace nsDSP
