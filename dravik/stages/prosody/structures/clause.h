#pragma once
// One clause: a run of consecutive words with its totals and the running
// counts the pitch features walk with.
#include <cstdint>
#include <vector>

#include "dravik/stages/prosody/structures/word.h"

namespace nsDSP {

class CClause {
public:
    CClause() = default;
    CClause(const CClause&) = default;
    CClause& operator=(const CClause&) = default;
    virtual ~CClause() = default;

    // The clause's real words up to and including word w: how many, their
    // syllables and how many have a stressed syllable. Words come in order,
    // so the cursor only moves forward.
    void CountUpTo(int32_t w, const CWordList& words, int32_t& realWords, int32_t& syllables, int32_t& stressed);
    // The clause's totals less the counts up to the cursor (CountUpTo first).
    void CountRemaining(int32_t& realWords, int32_t& syllables, int32_t& stressed) const;

    int32_t subordinate = 0;
    int32_t firstWord = 0;
    int32_t wordCount = 0;
    int16_t realWordTotal = 0;
    int16_t syllableTotal = 0;
    int16_t stressedWordTotal = 0;
    int32_t cursorWord = -1;
    int32_t cursorWords = 0;
    int32_t cursorSyllables = 0;
    int32_t cursorStressed = 0;
};

class CClauseList : public std::vector<CClause> {
public:
    using std::vector<CClause>::vector;
    CClauseList() = default;
    CClauseList(const CClauseList&) = default;
    CClauseList& operator=(const CClauseList&) = default;
    virtual ~CClauseList() = default;
};

} // namespace nsDSP
