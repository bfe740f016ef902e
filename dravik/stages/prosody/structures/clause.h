#pragma once
// One clause: a run of consecutive words with its totals and the running
// counts the pitch features walk with.
#include <cstdint>
#include <vector>

namespace nsDSP {

class CClause {
public:
    CClause() = default;
    CClause(const CClause&) = default;
    CClause& operator=(const CClause&) = default;
    virtual ~CClause() = default;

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
