#pragma once
// The letter-to-sound model as the pronunciation object asks it: the phones,
// in the lexicon's notation, of a word the lexicon does not know.
#include <string>

namespace Dravik {

class ILetterToSound {
public:
    virtual ~ILetterToSound() = default;
    // Throws a text when the model has no answer for the word's letters.
    virtual std::string Predict(const std::wstring& word) = 0;
    // Frees what the model holds.
    virtual void Clear() {}
};

} // namespace Dravik
