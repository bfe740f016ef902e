#pragma once
// The letters and punctuation document. Its document element holds two lists,
// found by position: the letters, then the punctuation marks.
//
//   letter: first attribute = the letter; each child element is one phone,
//           its text the phone's name, its first attribute the duration in ms.
//   mark:   text = the mark; attributes by position: display name, id,
//           English reading, Persian reading (phones), read by default
//           ("true" in any case), bit (hexadecimal), group (0, 1 or 2).
//
// The library reads the letters and the readings; the settings program reads
// the display names and ids to offer the marks.
#include <cstdint>
#include <string>
#include <vector>

#include "dravik/shared/resources/base_wrapper.h"
#include "dravik/shared/resources/letter_phone_map.h"
#include "dravik/shared/resources/punctuation_table.h"

namespace Dravik {

class CLettersWrapper : public CBaseWrapper {
public:
    explicit CLettersWrapper(const std::wstring& path) : CBaseWrapper(path) {}

    // Takes the two lists. Throws "can not load xml document." when a list is
    // missing, a letter names no letter or has a phone without a name or a
    // whole positive duration, or a mark has no character or fewer than seven
    // attributes: the tables would otherwise read what is not there.
    void InitializeDocument() override;
    void ReleaseLists() override;

    size_t GetLetterCount() const { return letterNodes.size(); }
    size_t GetPunctuationCount() const { return punctuationNodes.size(); }
    wchar_t GetLetter(size_t i) const;
    wchar_t GetPunctuationMark(size_t i) const;
    LetterPhones GetLetterPhones(size_t i) const;
    // Everything but isRead, which the mode switch sets.
    PunctuationMark GetPunctuation(size_t i) const;
    // What the settings program shows and tells entries apart by.
    std::wstring GetPunctuationName(size_t i) const;
    std::string GetPunctuationId(size_t i) const;

private:
    std::vector<kel::xml::XmlNode> letterNodes;
    std::vector<kel::xml::XmlNode> punctuationNodes;
};

} // namespace Dravik
