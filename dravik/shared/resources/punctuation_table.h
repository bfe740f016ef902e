#pragma once
// How each punctuation mark is read, and whether it is read now. Which marks
// are read follows the punctuation mode and the three group masks of the
// settings, and is switched again whenever those change.
#include <cstdint>
#include <map>
#include <string>

namespace Dravik {

class CLettersWrapper;
class CSettings;

struct PunctuationMark {
    std::string persianReading; // phone string
    std::string englishReading; // words for the English voice
    bool readByDefault = false;
    uint32_t bit = 0;
    int32_t group = 0;
    uint32_t isRead = 0;
};

class PunctuationTable {
public:
    // Modes of the punctuation setting.
    static constexpr int32_t kByDefault = 0;
    static constexpr int32_t kAll = 1;
    static constexpr int32_t kNone = 2;
    static constexpr int32_t kByMask = 3;

    // A mark already in the table keeps its first entry.
    void Insert(wchar_t mark, const PunctuationMark& entry) { marks_.emplace(mark, entry); }
    const PunctuationMark* Find(wchar_t mark) const;
    size_t Size() const { return marks_.size(); }

    // Sets every mark's isRead by the settings' mode and masks: by its
    // default (0), all (1), none (2), or when its bit is in the mask of its
    // group (3; groups 0, 1, 2 use masks 1, 2, 3, any other group is not
    // read). Any other mode leaves isRead as it is.
    void Switch(const CSettings& settings);

private:
    std::map<wchar_t, PunctuationMark> marks_;
};

// Every mark of the letters and punctuation document, none read yet.
PunctuationTable BuildPunctuationTable(const CLettersWrapper& letters);

} // namespace Dravik
