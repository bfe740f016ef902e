#pragma once
// Writes letter-to-sound model files in the format of lts_model_format.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct LtsGroupUnit {
    std::string unit;
    float weight = 0; // the reader keeps it and nothing reads it; we write the unit's count
};

struct LtsUnigram {
    std::string unit;
    float logProb = 0;
    float backOff = 0;
};

struct LtsBigram {
    std::string first, second;
    float logProb = 0;
    float backOff = 0;
};

struct LtsTrigram {
    std::string first, second, third;
    float logProb = 0;
};

struct LtsModelSource {
    std::vector<std::vector<LtsGroupUnit>> groups; // group g serves the letters of table group g + 1
    std::vector<LtsUnigram> unigrams;
    std::vector<LtsBigram> bigrams;
    std::vector<LtsTrigram> trigrams;
};

// The model's text, one group or entry a line. Throws std::runtime_error
// when the model has fewer groups than the letter table needs or a unit is
// empty or holds a blank or a byte the stored file cannot hold.
std::string BuildModelText(const LtsModelSource& model);

// The stored form of a model text. Throws std::runtime_error when a byte of
// the text would be stored as 0 or as a line feed.
std::string ScrambleModelText(std::string_view text);

// Shortest decimal text that reads back as the same 32-bit float.
std::string FormatFloat(float value);
