#pragma once
// What template detection needs of the punctuation table: how a mark is
// read in Persian and in English, and whether it is read now; and the switch
// that sets the latter from the settings' punctuation mode and masks.
#include <optional>
#include <string>

namespace Dravik {

class CSettings;

struct PunctuationReading {
    std::string persianReading; // phone string
    std::string englishReading; // words for the English voice
    bool isOn = false;
};

class IPunctuationReadings {
public:
    virtual ~IPunctuationReadings() = default;
    // Nothing for a mark the table does not list.
    virtual std::optional<PunctuationReading> Find(wchar_t mark) const = 0;
    // Recomputes which marks are read from the mode and the group masks.
    virtual void ApplyPunctuationMode(const CSettings& settings) = 0;
};

} // namespace Dravik
