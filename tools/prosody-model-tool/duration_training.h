#pragma once
// Grows the consonant and the vowel duration tree from the teacher's samples
// and measures trees against the teacher's held-out durations.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tools/cart/cart_tree.h"
#include "tools/prosody-model-tool/duration_harvest.h"

namespace prosody_models {

struct DurationTrainingOptions {
    size_t minLeaf = 40;
    size_t maxDepth = 10;
    // Stressed vowels' length relative to unstressed ones, as a multiple of
    // the teacher's (see DrawOutStressedVowels).
    double stressContrast = 1.2;
};

struct DurationTrees {
    std::unique_ptr<Cart::Node> consonants; // Duration1.mdl
    std::unique_ptr<Cart::Node> vowels;     // Duration2.mdl
    size_t consonantSamples = 0;
    size_t vowelSamples = 0;
};

// The operators each of the 46 features may be asked with: equality for the
// categories (phones, manners, places, kinds, vowels, places in the word and
// phrase, part-of-speech codes, groups and attributes, flags), thresholds for
// the counts and ordered scales.
std::vector<uint8_t> DurationFeatureOperators();

// Grows both trees from the training samples (held-out ones are left out):
// each sample's answer is its teacher z-score against the voice's statistics;
// leaves are rounded to hundredths and held to the range a voice folder's
// check allows, and questions whose two answers agree fold away. Throws std::invalid_argument when a tree has no sample.
DurationTrees TrainDurationTrees(const std::vector<DurationSample>& samples, const DurationTrainingOptions& options);

// Root-mean-square errors in ms against the teacher over the held-out
// samples.
struct HeldOutErrors {
    size_t samples = 0;
    double neutral = 0.0; // every phone at its mean
    double voice = 0.0;   // the voice's own trees, as the library ran them
    double trained = 0.0; // the trees in FOLDER/Duration1.mdl and Duration2.mdl
    // One tree from FOLDER, the other the voice's own.
    double trainedConsonants = 0.0;
    double trainedVowels = 0.0;
};

// Reads the folder's consonant and vowel trees through the library's reader,
// so the figures are those of the files as the library will use them.
HeldOutErrors MeasureHeldOut(const std::vector<DurationSample>& samples, const std::string& folder);

} // namespace prosody_models
