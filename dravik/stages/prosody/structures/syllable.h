#pragma once
// One syllable of a word: a run of the word's phonemes around one nucleus.
#include <cstdint>
#include <vector>

namespace nsDSP {

struct CSyllable {
    int32_t firstPhoneme = 0;
    int32_t phonemeCount = 0;
    uint8_t stressed = 0;
    int32_t position = 0; // 0 first, 1 middle, 2 last, 3 the word's only syllable
    int32_t nucleus = 0;  // phoneme index of its vowel
    int32_t target = -1;  // pitch-target kind, then the target's index
};

class CSyllableList : public std::vector<CSyllable> {
public:
    using std::vector<CSyllable>::vector;
    CSyllableList() = default;
    CSyllableList(const CSyllableList&) = default;
    CSyllableList(CSyllableList&&) = default;
    CSyllableList& operator=(const CSyllableList&) = default;
    CSyllableList& operator=(CSyllableList&&) = default;
    virtual ~CSyllableList() = default;
};

} // namespace nsDSP
