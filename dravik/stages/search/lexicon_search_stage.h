#pragma once
// The lexicon search of each sentence: it joins compound words written apart,
// then gives every Persian word still holding only the tokeniser's reading
// its readings from the lexicon and the user's dictionaries. A word found
// nowhere keeps the tokeniser's reading (tag "!", code -1, no phones) for the
// correction pass to read by its rules.
#include <memory>
#include <string>

#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/pipeline/stage_interfaces.h"

class CLogger;
class CLexiconEngine;

namespace Dravik {

class CLexiconServiceWrapper;
class CResourceSet;
class CSettings;
class CWordResult;

class CLexiconSearchStage : public IWordStage {
public:
    explicit CLexiconSearchStage(CLexiconServiceWrapper* service) : service_(service) {}
    // Over the loaded resource set's lexicon service.
    static std::unique_ptr<CLexiconSearchStage> Make(CResourceSet& resources, CLogger* logger, CSettings* settings);

    void Run(CProcessText& sentence) override { CompoundWordsSearcher(sentence.words); }

    // Both passes over the sentence. A failure is logged and ends the search:
    // the words handled so far keep their readings, the others stay as they
    // were, and nothing is thrown on.
    void CompoundWordsSearcher(CProcessText::WordList& words);

    // Looks text up without its vowel marks; a final mark, unless the
    // diacritics option ignores marks, adds its vowel to the last reading of
    // each group, and a final kasra marks the reading's tag as an ezafe.
    bool BuildCompoundPronunciation(std::wstring text, CWordResult& word);

    // Whether the analysis map's previous-tag letter c fits the word before:
    // '*' fits any, 0 only an empty tag, otherwise the tag's first letter.
    static bool PreviousTagMatches(char c, const CWordResult& previous);

    // Keeps the verb readings of word, found for the part after a verb prefix,
    // as readings of the whole text with the prefix's pronunciation in front.
    // record is the prefix's index in the conversion table. False when no
    // verb reading was left.
    bool MarkVerbPrefix(size_t record, const std::wstring& text, CWordResult& word) const;

    CLexiconServiceWrapper& Service() const { return *service_; }
    CLexiconEngine& Engine() const;
    int32_t Diacritics() const;

    CLogger* logger = nullptr;
    CSettings* settings = nullptr;

private:
    CLexiconServiceWrapper* service_;
};

} // namespace Dravik
