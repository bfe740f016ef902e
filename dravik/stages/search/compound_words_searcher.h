#pragma once
// The two passes of one sentence's lexicon search. The first joins a word
// that the lexicon's code map marks as part of compounds with its neighbours,
// separated by U+200C, when the joined text is in the lexicon (or, for two
// marks, without a look-up). The second looks up every Persian word that
// still has only the tokeniser's reading: its two written forms, the fusion
// with the word before it from the analysis map, particles and verb prefixes
// from the conversion table, words written with U+200C, the replacement
// table, and two repairs of a first letter.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dravik/shared/pipeline/process_text.h"

class CLexiconEngine;

namespace Dravik {

class CLexiconSearchStage;
class CWordResult;

class CCompoundWordsSearcher {
public:
    CCompoundWordsSearcher(CLexiconSearchStage& stage, CProcessText::WordList& words);

    void Run();
    void JoinCompounds();
    void LookUpWords();

private:
    // Each returns the index of the next word to look at.
    size_t TryWindows(size_t i, uint32_t bits);
    size_t LookUpWord(size_t i);
    size_t ApplyAnalysisMap(size_t i);
    size_t Convert(size_t i);
    size_t GeneralStep(size_t i, std::wstring text);

    // A word the search makes, at the place of the word at index i.
    std::unique_ptr<CWordResult> NewWord(size_t i, const std::wstring& text) const;
    bool IsUnread(const CWordResult& word) const;
    bool Look(const std::wstring& text, CWordResult& word);

    CLexiconSearchStage& stage_;
    CLexiconEngine& engine_;
    CProcessText::WordList& words_;
};

} // namespace Dravik
