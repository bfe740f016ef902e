#pragma once
// One utterance as the prosody models see it: its words, and the sentences,
// clauses and prosodic phrases they form, with their totals, plus the pitch
// time line. Built in three stages: Build right after the word results are
// copied in, BuildPhrases once the break levels are set, BuildPitchTargets at
// the start of the pitch step. Lives for one prosody run.
#include <cstdint>
#include <string>
#include <vector>

#include "dravik/stages/prosody/settings/prosody_settings.h"
#include "dravik/stages/prosody/structures/clause.h"
#include "dravik/stages/prosody/structures/phrase.h"
#include "dravik/stages/prosody/structures/sentence.h"
#include "dravik/stages/prosody/structures/word.h"
#include "dravik/stages/prosody/tree/f0_target.h"

namespace nsDSP {

class CDataTree {
public:
    // settings: the voice's, for the pause lengths of the pitch time line.
    explicit CDataTree(const CProsodySettings* settings) : settings_(settings) {}
    CDataTree(const CDataTree&) = delete;
    CDataTree& operator=(const CDataTree&) = delete;
    virtual ~CDataTree() = default;

    void Clear();
    // Default stress, syllables and part-of-speech features of every word,
    // then the sentences and clauses with their totals.
    void Build();
    // The phrases with their totals, from the words' break levels.
    void BuildPhrases();
    // The pitch time line, from the phonemes' durations and each syllable's
    // target kind (1, 2, or TargetType::kNone for none); a syllable that gets
    // a target keeps the target's index in its target field.
    void BuildPitchTargets();

    CWordList words;
    CSentenceList sentences;
    CClauseList clauses;
    CPPhraseList phrases;
    std::vector<F0Target> pitchTargets;

private:
    void SplitSentences();
    void BuildClauses();
    // Appends the clause or phrase and gives its words its index.
    void CloseClause(int32_t first, int32_t last, int32_t subordinate);
    void ClosePhrase(int32_t first, int32_t last);
    template <typename Span>
    void CountTotals(Span& span) const;

    const CProsodySettings* settings_;
};

} // namespace nsDSP
