#pragma once
// Ezafe detection: after the correction pass, each word of a sentence but the
// last that the predictor says takes the ezafe gets the ezafe vowel after its
// phones and the genitive letter "g" in its tag, where the prosody reads it.
#include <memory>
#include <optional>
#include <string>

#include "dravik/shared/pipeline/stage_interfaces.h"
#include "dravik/stages/ezafe/ezafe_predictor.h"

class CLogger;
class CProcessText;

namespace Dravik {

class CSettings;
class CWordResult;

class CGenitiveDetector : public IWordStage {
public:
    CGenitiveDetector() = default;
    ~CGenitiveDetector() override = default;

    // Loads the tree the settings name (item 7); its load failure leaves as CError.
    static std::unique_ptr<CGenitiveDetector> Make(CLogger* logger, CSettings* settings);
    void LoadModel(const std::wstring& path);

    void Run(CProcessText& sentence) override { GenitiveDetection(sentence); }
    // Each word's failure is logged and the next word goes on.
    void GenitiveDetection(CProcessText& sentence);

    // The tags the predictor is asked with for word i, or nothing when the
    // word cannot take the ezafe whatever its context: an unanalysed word of
    // no letters, a word before an English one, a part of a written word
    // that the next word goes on, a word that is no noun, adjective, adverb,
    // pronoun or numeral.
    static std::optional<CEzafePredictor::Context> ContextOf(const CProcessText& sentence, size_t i);
    // The text of the word after word i, or nothing at the sentence's end.
    static std::wstring NextText(const CProcessText& sentence, size_t i);
    // Gives the word the ezafe: the ezafe vowel after its phones (unless a
    // written kasra says it already) and "g" in its tag. A word already
    // marked, or written with a final alef, is left as it is.
    static void AddEzafe(CWordResult& word);
    // The phones with the ezafe vowel after them.
    static std::string WithEzafePhones(const std::string& phones);
    // The marked tag with "g" at its genitive place.
    static std::string WithGenitiveMark(const std::string& markedTag);

    CEzafePredictor& Predictor() { return predictor_; }

    CLogger* logger = nullptr;
    CSettings* settings = nullptr;

private:
    CEzafePredictor predictor_;
};

} // namespace Dravik
