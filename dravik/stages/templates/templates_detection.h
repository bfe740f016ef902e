#pragma once
// Template detection, the stage right after the tokeniser. It joins adjacent
// digit and symbol tokens and reads a run that one of eight templates matches
// (percent, money, number, two date orders, time, fraction, dash-separated
// digit groups) as one word; it gives the three parenthesised honorific
// abbreviations their formula; and it reads every other digit token as a
// number and every symbol through the punctuation table, as the punctuation
// mode says.
#include <boost/regex.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/pipeline/stage_interfaces.h"
#include "dravik/shared/words/word_result.h"
#include "dravik/stages/templates/base_detection.h"
#include "dravik/stages/templates/punctuation_readings.h"
#include "dravik/stages/templates/templates_pronunciation.h"

namespace Dravik {

struct TemplateEntry {
    boost::wregex expression;
    std::wstring name;
};

struct AbbreviationEntry {
    std::wstring abbreviation;
    std::wstring expansion; // the written formula
    std::string phones;
};

class CTemplatesDetection : public CBaseDetection, public ITemplateStage {
public:
    // Takes the punctuation table over.
    explicit CTemplatesDetection(std::unique_ptr<IPunctuationReadings> punctuation);
    ~CTemplatesDetection() override;

    // One sentence, in place. singleCharacterInput: the text analysed is one
    // character, which is then read even when its mark is switched off.
    void Detect(CProcessText& sentence, bool singleCharacterInput);
    // Sets which marks are read from the settings' mode and masks.
    void ApplyPunctuationMode();
    // Puts the number template that the template switch asks for at the
    // third place of the list.
    void EnsureNumberTemplate();

    // The stage seam.
    void Run(CProcessText& sentence, bool lastChunkWasOneCharacter) override;
    void SwitchPunctuation(const CSettings& settings) override;

    const std::vector<TemplateEntry>& Templates() const { return templateList; }
    const CTemplatesPronunciation& Pronunciation() const { return pronunciation; }

private:
    struct RunMatch {
        size_t start = 0;    // first word of the matched part of the run
        size_t count = 0;    // words it covers
        size_t trailing = 0; // marks after it that stay words of their own
        size_t templateIndex = 0;
        std::wstring text;
        CTemplateMatch groups;
    };

    void AddTemplates();
    void AddAbbreviations();
    // A number and the ordinal ending written onto it become one word.
    void JoinOrdinals(CProcessText::WordList& words) const;
    void TemplatePass(CProcessText::WordList& words) const;
    std::optional<RunMatch> MatchRun(const CProcessText::WordList& words, size_t first, size_t run) const;
    bool MatchTemplates(const std::wstring& text, size_t& index, CTemplateMatch& groups) const;
    void ReadAbbreviation(CProcessText::WordList& words, size_t open) const;
    // A dot inside a word beside a Persian letter is read as the word for it.
    void ReadDotInsideWord(CWordResult& dot) const;
    // A dot between digit groups is a pause between the numbers.
    void ReadDotBetweenDigits(CWordResult& dot) const;
    void ReadingPass(CProcessText::WordList& words, bool singleCharacterInput) const;

    std::unique_ptr<IPunctuationReadings> punctuation;
    std::vector<TemplateEntry> templateList;
    std::vector<AbbreviationEntry> abbreviations;
    CTemplatesPronunciation pronunciation;
    TemplateEntry numberTemplate_; // "Number", for template switch 1
    TemplateEntry floatTemplate_;  // "Float", for any other value
};

} // namespace Dravik
