#include "ormandel/dialog/string_table.h"

namespace ormandel {

std::wstring LoadString(unsigned id) {
    for (std::span<const StringEntry> table : {MainDialogStrings(), SettingsPageStrings(), AboutStrings(),
                                               AdvancedPageStrings(), SuggestionPageStrings(), UpdateStrings()})
        for (const StringEntry& e : table)
            if (e.id == id) return e.text;
    return {};
}

std::wstring LoadString(unsigned englishId, bool persian) { return LoadString(persian ? englishId + 1 : englishId); }

} // namespace ormandel
