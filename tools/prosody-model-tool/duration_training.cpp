#include "tools/prosody-model-tool/duration_training.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "dravik/shared/trees/decision_tree.h"
#include "dravik/stages/prosody/duration/duration_prediction.h"
#include "tools/prosody-model-tool/model_set.h"

namespace prosody_models {
namespace {

using nsDSP::CDurationPrediction;

double Hundredths(double value) { return std::round(value * 100.0) / 100.0; }

class SquaredError {
public:
    void Add(double predicted, double actual) {
        sum_ += (predicted - actual) * (predicted - actual);
        ++n_;
    }
    double Root() const { return n_ ? std::sqrt(sum_ / static_cast<double>(n_)) : 0.0; }

private:
    double sum_ = 0.0;
    size_t n_ = 0;
};

struct LoadedTree {
    explicit LoadedTree(const std::string& path) {
        tree.LoadTreeFromFile(path);
        collection = std::make_unique<CFeatureCollection>(*tree.GetFeatureCollection());
    }
    double Score(const nsDSP::DurationVector& d) {
        collection->LoadValuesFromArraies(nullptr, 0, d.data(), static_cast<int32_t>(d.size()));
        return tree.Predict(collection.get());
    }
    CDecisionTree tree;
    std::unique_ptr<CFeatureCollection> collection;
};

} // namespace

std::vector<uint8_t> DurationFeatureOperators() {
    std::vector<uint8_t> ops(nsDSP::kDurationFeatureCount, Cart::kEquality);
    // Counts and ordered scales: the role in the syllable and the distance
    // after the nucleus, the syllables' codas, the word's syllables, the
    // phrase's syllables.
    for (const char* name : {"role_in_syllable", "after_nucleus", "prev_syl_coda", "syl_coda", "next_syl_coda",
                             "word_syllables", "phrase_syllables"})
        ops[DurationFeatureAt(name)] = Cart::kThresholds;
    return ops;
}

DurationTrees TrainDurationTrees(const std::vector<DurationSample>& samples, const DurationTrainingOptions& options) {
    Cart::Samples consonants;
    Cart::Samples vowels;
    for (const DurationSample& s : samples) {
        if (s.heldOut) continue;
        std::vector<int32_t> row(s.features.begin(), s.features.end());
        (s.tree == CDurationPrediction::kVowelTree ? vowels : consonants).Add(std::move(row), s.Score());
    }
    Cart::Options cart;
    cart.minLeaf = options.minLeaf;
    cart.maxDepth = options.maxDepth;
    cart.featureOperators = DurationFeatureOperators();
    DurationTrees trees;
    trees.consonantSamples = consonants.Size();
    trees.vowelSamples = vowels.Size();
    trees.consonants = Cart::Train(consonants, cart);
    trees.vowels = Cart::Train(vowels, cart);
    // A leaf beyond the range a voice folder may hold (a few phones the
    // teacher drew out far past their mean) is held to its edge.
    const TreeFile& consonantFile = TreeFiles()[0];
    const TreeFile& vowelFile = TreeFiles()[1];
    for (auto [root, file] : {std::pair {trees.consonants.get(), &consonantFile}, {trees.vowels.get(), &vowelFile}}) {
        Cart::MapLeaves(*root, [file](double z) { return std::clamp(Hundredths(z), file->lowest, file->highest); });
        Cart::MergeEqualLeaves(*root);
    }
    return trees;
}

HeldOutErrors MeasureHeldOut(const std::vector<DurationSample>& samples, const std::string& folder) {
    LoadedTree consonants(folder + "/Duration1.mdl");
    LoadedTree vowels(folder + "/Duration2.mdl");
    SquaredError neutral;
    SquaredError voice;
    SquaredError trained;
    SquaredError trainedConsonants;
    SquaredError trainedVowels;
    HeldOutErrors errors;
    for (const DurationSample& s : samples) {
        if (!s.heldOut) continue;
        ++errors.samples;
        const bool vowel = s.tree == CDurationPrediction::kVowelTree;
        const double score = (vowel ? vowels : consonants).Score(s.features);
        // A phoneme's duration comes from its own tree alone, so a pair of
        // trees is scored phone by phone.
        const int ours = CDurationPrediction::Duration(s.mean, s.deviation, score);
        neutral.Add(CDurationPrediction::Duration(s.mean, s.deviation, 0.0), s.target);
        voice.Add(s.libraryDuration, s.target);
        trained.Add(ours, s.target);
        trainedConsonants.Add(vowel ? s.libraryDuration : ours, s.target);
        trainedVowels.Add(vowel ? ours : s.libraryDuration, s.target);
    }
    errors.neutral = neutral.Root();
    errors.voice = voice.Root();
    errors.trained = trained.Root();
    errors.trainedConsonants = trainedConsonants.Root();
    errors.trainedVowels = trainedVowels.Root();
    return errors;
}

} // namespace prosody_models
