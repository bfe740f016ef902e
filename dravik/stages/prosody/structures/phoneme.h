#pragma once
// One sound of a word, a copy of its phone-table row plus what the prosody
// predicts for it.
#include <cstdint>
#include <vector>

namespace nsDSP {

struct CPhoneme {
    char symbol[3] = {'_', 0, 0}; // the MBROLA phone name
    uint8_t voiced = 0;
    int32_t manner = 0;
    int32_t place = 0;
    int16_t duration = 0;            // ms
    int16_t pitch[3] = {-1, -1, -1}; // Hz at 15 %, 50 % and 85 %; -1 none
    int16_t phoneIndex = 0;          // row in the phone table
    int16_t syllable = -1;           // index of its syllable in the word
};

class CPhonemeList : public std::vector<CPhoneme> {
public:
    using std::vector<CPhoneme>::vector;
    CPhonemeList() = default;
    CPhonemeList(const CPhonemeList&) = default;
    CPhonemeList(CPhonemeList&&) = default;
    CPhonemeList& operator=(const CPhonemeList&) = default;
    CPhonemeList& operator=(CPhonemeList&&) = default;
    virtual ~CPhonemeList() = default;
};

} // namespace nsDSP
