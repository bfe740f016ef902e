#pragma once
// One prosodic phrase: the words up to and including the next break, with its
// totals and the running counts the pitch features walk with.
#include <cstdint>
#include <vector>

#include "dravik/stages/prosody/structures/word.h"

namespace nsDSP {

class CPPhrase {
public:
    CPPhrase() = default;
    CPPhrase(const CPPhrase&) = default;
    CPPhrase& operator=(const CPPhrase&) = default;
    virtual ~CPPhrase() = default;

    // Moves the running counts on to syllable s of word w, the next pitch
    // target of the phrase. Targets come in utterance order, so the cursor
    // only moves forward. The stressed count drops by one when the cursor
    // enters a word whose stressed syllable lies ahead: the count is of
    // stressed syllables reached, and a word's own is reached only there.
    void AdvanceCursor(const CWordList& words, int32_t w, int32_t s);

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
