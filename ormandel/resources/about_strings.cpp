// The About box's thanks texts.
#include "ormandel/dialog/string_table.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {
namespace {

const StringEntry kStrings[] = {
    // "With thanks to everyone who tested Kelmoro, reported its faults and helped it read Persian correctly."
    {ids::kStrThanksPersian, L"\u0628\u0627 \u0633\u067E\u0627\u0633 \u0627\u0632 \u0647\u0645\u0647 "
                             L"\u06A9\u0633\u0627\u0646\u064A \u06A9\u0647 \u06A9\u0644\u0645\u0648\u0631\u0648 "
                             L"\u0631\u0627 \u0622\u0632\u0645\u0648\u062F\u0646\u062F\u060C "
                             L"\u062E\u0637\u0627\u0647\u0627\u064A \u0622\u0646 \u0631\u0627 "
                             L"\u06AF\u0632\u0627\u0631\u0634 \u06A9\u0631\u062F\u0646\u062F \u0648 \u0628\u0647 "
                             L"\u062F\u0631\u0633\u062A\u200C\u062E\u0648\u0627\u0646\u064A "
                             L"\u0641\u0627\u0631\u0633\u064A \u0622\u0646 \u064A\u0627\u0631\u064A "
                             L"\u0631\u0633\u0627\u0646\u062F\u0646\u062F."},
    {ids::kStrThanksEnglish, L"Thanks to everyone who tested Kelmoro, reported its faults and helped it read Persian "
                             L"well."},
};

} // namespace

std::span<const StringEntry> AboutStrings() { return kStrings; }

} // namespace ormandel
