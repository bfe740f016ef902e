#pragma once
// How close the model and the spelling rules come to espeak-ng on held-out
// words: phone error rate (edit distance over the reference's phones, in the
// lexicon's notation, a phone being a character or a character and ":") and
// the share of words read exactly.
#include <cstddef>
#include <string>
#include <vector>

namespace Dravik {
class CProbabilityLTS;
}

struct PhoneErrors {
    size_t errors = 0;
    size_t phones = 0;
    size_t exact = 0;
    size_t words = 0;

    double ErrorRate() const { return phones ? static_cast<double>(errors) / static_cast<double>(phones) : 0; }
    double Accuracy() const { return words ? static_cast<double>(exact) / static_cast<double>(words) : 0; }
    void Add(const std::string& reference, const std::string& guess);
};

struct HeldOutScore {
    size_t words = 0;
    size_t modelFailures = 0; // words the model could not read; the rules' phones stand in, as in the pipeline
    PhoneErrors model;
    PhoneErrors rules;
};

// Reads "word<TAB>phones" lines. Throws std::runtime_error when the file cannot be read.
HeldOutScore ScoreHeldOut(Dravik::CProbabilityLTS& model, const std::string& path);

std::vector<std::string> SplitPhones(const std::string& lexiconPhones);
size_t EditDistance(const std::vector<std::string>& a, const std::vector<std::string>& b);
