#pragma once
// One prosodic phrase: the words up to and including the next break, with its
// totals and the running counts the pitch features walk with.
#include <cstdint>
#include <vector>

namespace nsDSP {

class CPPhrase {
public:
    CPPhrase() = default;
    CPPhrase(const CPPhrase&) = default;
    CPPhrase& operator=(const CPPhrase&) = default;
    virtual ~CPPhrase() = default;

    int32_t firstWord = 0;
    int32_t wordCount = 0;
    int16_t realWordTotal = 0;
    int16_t syllableTotal = 0;
    int16_t stressedWordTotal = 0;
    int32_t cursorWord = -1;
    int32_t cursorSyllable = -1;
    int32_t cursorWords = 1;
    int32_t cursorSyllables = 0;
    int32_t cursorStressed = 0;
};

class CPPhraseList : public std::vector<CPPhrase> {
public:
    using std::vector<CPPhrase>::vector;
    CPPhraseList() = default;
    CPPhraseList(const CPPhraseList&) = default;
    CPPhraseList& operator=(const CPPhraseList&) = default;
    virtual ~CPPhraseList() = default;
};

} // namespace nsDSP
