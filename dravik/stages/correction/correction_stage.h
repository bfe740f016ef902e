#pragma once
// The correction pass: one reading per word with its phones. The tagger
// chooses among the readings, the morphemes of the chosen segmentation are
// folded into one reading (bound clitics become words of their own), words
// the lexicon did not know get phones from their letters, and with the Arabic
// word list loaded the article assimilates after a vowel.
#include <memory>
#include <string>

#include "dravik/shared/pipeline/stage_interfaces.h"
#include "dravik/stages/correction/pronunciation/pronunciation_stage.h"
#include "dravik/stages/correction/tagging/pos_disambiguator.h"

class CLogger;
class CProcessText;

namespace Dravik {

class CSettings;

class CCorrectionStage : public IWordStage {
public:
    // letters stays the caller's.
    CCorrectionStage(std::unique_ptr<CPOSDisambiguator> tagger, std::unique_ptr<CPronunciationStage> pronunciation,
                     const ILetterStage* letters);
    ~CCorrectionStage() override;
    CCorrectionStage(const CCorrectionStage&) = delete;
    CCorrectionStage& operator=(const CCorrectionStage&) = delete;

    // Builds the tagger, with the part-of-speech model the settings name
    // (its load failure leaves as CError), and the pronunciation object with
    // the handle's logger and settings (pipeline flag 8: rule phones end in a vowel).
    static std::unique_ptr<CCorrectionStage> Make(const ILetterStage* letters, CLogger* logger, CSettings* settings);

    void Run(CProcessText& sentence) override { CorrectResults(sentence); }
    // Texts thrown by the tagger's search leave it.
    void CorrectResults(CProcessText& sentence);

    // Folds each word's first segmentation into one reading; logs its own failures.
    void MergeMorphemes(CProcessText& sentence);
    // The "*" slots of a merged morpheme's tag filled from the word's running tag.
    static std::string ResolveWildcards(const std::string& tag, const std::string& reference);
    // Phones for the words the lexicon did not analyse.
    void PronounceUnanalysed(CProcessText& sentence);
    // Each letter's name, with a short pause between them; a pause when no
    // letter has one.
    std::string SpellLetters(const std::wstring& text) const;
    // After a vowel, the Arabic article loses its glottal stop and vowel, and
    // before a solar letter its "l" too, which doubles that letter.
    static void JoinArabicArticles(CProcessText& sentence);

    CPOSDisambiguator& Tagger() { return *tagger_; }
    CPronunciationStage& Pronunciation() { return *pronunciation_; }

    CLogger* logger = nullptr;
    CSettings* settings = nullptr;

private:
    std::unique_ptr<CPOSDisambiguator> tagger_;
    std::unique_ptr<CPronunciationStage> pronunciation_;
    const ILetterStage* letters_;
};

// A phone string without its first phone's first character, and without the
// ":" that followed it.
std::string StripLeadingVowel(const std::string& phones);

} // namespace Dravik
