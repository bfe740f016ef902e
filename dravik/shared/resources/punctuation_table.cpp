#include "dravik/shared/resources/punctuation_table.h"

#include "dravik/shared/resources/letters_wrapper.h"
#include "dravik/shared/settings/settings.h"

namespace Dravik {

const PunctuationMark* PunctuationTable::Find(wchar_t mark) const {
    auto it = marks_.find(mark);
    return it == marks_.end() ? nullptr : &it->second;
}

void PunctuationTable::Switch(const CSettings& settings) {
    const int32_t mode = settings.punctuationMode;
    if (mode < kByDefault || mode > kByMask) return;
    for (auto& [mark, entry] : marks_) {
        switch (mode) {
        case kByDefault: entry.isRead = entry.readByDefault ? 1 : 0; break;
        case kAll: entry.isRead = 1; break;
        case kNone: entry.isRead = 0; break;
        case kByMask: {
            uint32_t mask = 0;
            if (entry.group == 0)
                mask = settings.punctuationMask1;
            else if (entry.group == 1)
                mask = settings.punctuationMask2;
            else if (entry.group == 2)
                mask = settings.punctuationMask3;
            entry.isRead = (entry.bit & mask) != 0 ? 1 : 0;
            break;
        }
        }
    }
}

PunctuationTable BuildPunctuationTable(const CLettersWrapper& letters) {
    PunctuationTable table;
    for (size_t i = 0; i < letters.GetPunctuationCount(); ++i)
        table.Insert(letters.GetPunctuationMark(i), letters.GetPunctuation(i));
    return table;
}

} // namespace Dravik
