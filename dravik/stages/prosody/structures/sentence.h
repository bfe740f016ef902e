#pragma once
// One sentence of the utterance: a run of consecutive words.
#include <cstdint>
#include <vector>

#include "dravik/stages/prosody/structures/word.h"

namespace nsDSP {

class CSentence {
public:
    CSentence() = default;
    CSentence(const CSentence&) = default;
    CSentence& operator=(const CSentence&) = default;
    virtual ~CSentence() = default;

    int32_t type = 2; // 1 question, 2 other
    int32_t firstWord = -1;
    int32_t wordCount = 0;
};

class CSentenceList : public std::vector<CSentence> {
public:
    using std::vector<CSentence>::vector;
    CSentenceList() = default;
    CSentenceList(const CSentenceList&) = default;
    CSentenceList& operator=(const CSentenceList&) = default;
    virtual ~CSentenceList() = default;
};

// The sentence word belongs to; null for a word outside every sentence (its
// index is -1, or names no sentence of the list).
const CSentence* SentenceOf(const CSentenceList& sentences, const CWord& word);

} // namespace nsDSP
