#include "dravik/stages/prosody/duration/duration_prediction.h"

#include <cmath>

#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/words/language.h"
#include "dravik/stages/prosody/phones/phone_table.h"
#include "platform/text/utf.h"

namespace nsDSP {
namespace {

// The tree reader's text for a file it cannot take.
const char kIncorrectFormat[] = "Error(CDecisionTree::LoadTreeFromFile) : Incorrect file format";
constexpr double kLongestDuration = 32767.0;

std::unique_ptr<CDecisionTree> LoadDurationTree(const std::wstring& path) {
    auto tree = std::make_unique<CDecisionTree>();
    tree->LoadTreeFromFile(kel::text::WideToUtf8(path));
    const CFeatureCollection* features = tree->GetFeatureCollection();
    if (!features || features->Count() != static_cast<int32_t>(kDurationFeatureCount) + 1)
        throw Dravik::CError(kIncorrectFormat);
    for (int32_t slot = 1; slot < features->Count(); ++slot) {
        const CtxCommon::CFeature* feature = (*features)[slot];
        if (!feature || feature->Type() != CtxCommon::kIntegerFeature) throw Dravik::CError(kIncorrectFormat);
    }
    return tree;
}

} // namespace

CDurationPrediction::CDurationPrediction() = default;
CDurationPrediction::~CDurationPrediction() = default;

void CDurationPrediction::LoadModel(const std::wstring& consonantTree, const std::wstring& vowelTree, CLogger* log) {
    auto consonants = Dravik::ReadingFile(log, consonantTree, [&] { return LoadDurationTree(consonantTree); });
    auto vowels = Dravik::ReadingFile(log, vowelTree, [&] { return LoadDurationTree(vowelTree); });
    collection_ = std::make_unique<CFeatureCollection>(*consonants->GetFeatureCollection());
    consonants_ = std::move(consonants);
    vowels_ = std::move(vowels);
    loaded_ = true;
}

void CDurationPrediction::UnloadModel() {
    if (!loaded_) return;
    consonants_.reset();
    vowels_.reset();
    loaded_ = false;
}

int16_t CDurationPrediction::Duration(float mean, float deviation, double score) {
    const double value = std::trunc(static_cast<double>(mean) + static_cast<double>(deviation) * score);
    if (!(value > 0.0)) return 0;
    return static_cast<int16_t>(value > kLongestDuration ? kLongestDuration : value);
}

void CDurationPrediction::Predict(CDataTree& tree) {
    features_.Reset();
    const auto& table = PhoneTable();
    for (size_t w = 0; w < tree.words.size(); ++w) {
        CWord& word = tree.words[w];
        if (word.phones.empty() || word.phones == "_") continue;
        for (size_t j = 0; j < word.phonemes.size(); ++j) {
            features_.Compute(tree, w, j);
            CPhoneme& phoneme = word.phonemes[j];
            Tree asked = kNoTree;
            if (word.language == Dravik::kPersian && phoneme.phoneIndex != 0) {
                if (!loaded_)
                    throw Dravik::CError("Error(CDurationPrediction::Predict): the duration trees are not loaded.");
                asked = IsVowel(phoneme) ? kVowelTree : kConsonantTree;
                const DurationVector& values = features_.Values();
                collection_->LoadValuesFromArraies(nullptr, 0, values.data(), static_cast<int32_t>(values.size()));
                const double score = (asked == kVowelTree ? vowels_ : consonants_)->Predict(collection_.get());
                const PhoneRow& row = table[static_cast<size_t>(phoneme.phoneIndex) % kPhoneCount];
                phoneme.duration = Duration(row.durationMean, row.durationStd, score);
            }
            if (observer) observer(tree, w, j, features_.Values(), asked);
        }
    }
}

} // namespace nsDSP
