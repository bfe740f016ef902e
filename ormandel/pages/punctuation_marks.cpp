#include "ormandel/pages/punctuation_marks.h"

#include <set>

#include "dravik/shared/resources/letters_wrapper.h"
#include "dravik/shared/settings/xml_settings.h"
#include "platform/text/utf.h"

namespace ormandel {

PunctuationMarks LoadPunctuationMarks(const std::wstring& settingsDocument) {
    Dravik::CXmlSettings settings;
    settings.Load(settingsDocument);
    Dravik::CLettersWrapper letters(settings.lettersPath);
    letters.InitializeDocument();
    PunctuationMarks marks;
    std::set<std::wstring> englishNames;
    for (size_t i = 0; i < letters.GetPunctuationCount(); ++i) {
        Dravik::PunctuationMark mark = letters.GetPunctuation(i);
        if (mark.group < 0 || mark.group > 2) continue;
        PunctuationMarkRow row {letters.GetPunctuationName(i), kel::text::Utf8ToWide(letters.GetPunctuationId(i)),
                                mark.readByDefault, mark.bit, mark.group};
        if (englishNames.count(row.englishName)) continue;
        if (marks.emplace(letters.GetPunctuationMark(i), row).second) englishNames.insert(row.englishName);
    }
    return marks;
}

std::optional<bool> MarkTicked(int32_t mode, const PunctuationMarkRow& mark, const uint32_t (&masks)[3]) {
    switch (mode) {
    case kModeSome: return mark.readByDefault;
    case kModeAll: return true;
    case kModeNone: return false;
    case kModeCustom: return (masks[mark.group] & mark.bit) != 0;
    default: return std::nullopt;
    }
}

} // namespace ormandel
