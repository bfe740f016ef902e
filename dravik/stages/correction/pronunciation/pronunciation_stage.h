#pragma once
// Phones for a word the lexicon did not analyse: the letter-to-sound model's
// prediction when one is loaded, otherwise the spelling rules below, which
// read the letters and any vowel marks written in the word.
#include <memory>
#include <string>

#include "dravik/stages/correction/pronunciation/letter_to_sound.h"

class CLogger;

namespace Dravik {

class CSettings;

class CPronunciationStage {
public:
    // finalVowel: every rule-made phone string ends in a vowel.
    explicit CPronunciationStage(bool finalVowel) : finalVowel_(finalVowel) {}
    ~CPronunciationStage() { Release(); }
    CPronunciationStage(const CPronunciationStage&) = delete;
    CPronunciationStage& operator=(const CPronunciationStage&) = delete;

    // Creates the letter-to-sound model and reads it from the file. The
    // reader's texts leave here, with the model attached and empty.
    void LoadModel(const std::wstring& path);
    // Takes a loaded letter-to-sound model.
    void SetModel(std::unique_ptr<ILetterToSound> model) { model_ = std::move(model); }
    bool HasModel() const { return model_ != nullptr; }
    // The model's phones for the word; throws a text when no model is loaded.
    std::string Predict(const std::wstring& word);
    // The spelling rules' phones for the word, in the lexicon's notation.
    std::string CorrectPhones(std::wstring word) const;
    // Rule phones (one character each) to the lexicon's notation.
    static std::string ConvertPhones(const std::string& rulePhones);
    // Clears and drops the model.
    void Release();

    static bool IsVowelPhone(char phone);
    static bool IsVowelLetter(wchar_t letter);
    static bool IsShortVowelMark(wchar_t letter);

    CLogger* logger = nullptr;
    CSettings* settings = nullptr;

private:
    // Arabic-script variants to their Persian letters, and each doubling mark
    // written out as the consonant twice.
    static void Normalise(std::wstring& word);

    bool finalVowel_;
    std::unique_ptr<ILetterToSound> model_;
};

} // namespace Dravik
