// The suggestion page's strings. The explanation (214, 215) is followed by
// the suggestion address when it is shown.
#include "ormandel/dialog/string_table.h"
#include "ormandel/resources/suggestion_page_ids.h"

namespace ormandel {
namespace {

const StringEntry kStrings[] = {
    // "In this section you can send us your error reports, criticism and
    // suggestions over the internet, or you can [e-mail them] to"
    {ids::kStrExplanationPersian,
     L"\u062F\u0631 \u0627\u064A\u0646 \u0628\u062E\u0634 \u0634\u0645\u0627 \u0645\u064A "
     L"\u062A\u0648\u0627\u0646\u064A\u062F \u062E\u0637\u0627\u0647\u0627\u060C "
     L"\u0627\u0646\u062A\u0642\u0627\u062F\u0627\u062A \u0648 \u067E\u064A\u0634\u0646\u0647\u0627\u062F\u0627\u062A "
     L"\u062E\u0648\u062F \u0631\u0627 \u0628\u0627 \u0627\u0633\u062A\u0641\u0627\u062F\u0647 \u0627\u0632 "
     L"\u0627\u064A\u0646\u062A\u0631\u0646\u062A \u0628\u0631\u0627\u064A \u0645\u0627 \u0627\u0631\u0633\u0627\u0644 "
     L"\u0646\u0645\u0627\u064A\u064A\u062F \u064A\u0627 \u0645\u064A \u062A\u0648\u0627\u0646\u064A\u062F "
     L"\u0628\u0647"},
    {ids::kStrExplanationEnglish,
     L"In this section you can send the bugs, suggestions to us using the internet or you can email us to "},
    // "The suggestion text must not be empty"
    {ids::kStrEmptyPersian, L"\u0645\u062A\u0646 \u067E\u064A\u0634\u0646\u0647\u0627\u062F "
                            L"\u0646\u0628\u0627\u064A\u062F \u062E\u0627\u0644\u064A \u0628\u0627\u0634\u062F"},
    {ids::kStrEmptyEnglish, L"Error: The suggestion field is empty!"},
    // "Your suggestion was sent successfully"
    {ids::kStrSentPersian, L"\u0646\u0638\u0631 \u0634\u0645\u0627 \u0628\u0627 \u0645\u0648\u0641\u0642\u064A\u062A "
                           L"\u0627\u0631\u0633\u0627\u0644 \u06AF\u0631\u062F\u064A\u062F"},
    {ids::kStrSentEnglish, L"Suggestion was send successfully"},
    {ids::kStrErrorPersian, L"\u062E\u0637\u0627: "}, // "Error: "
    {ids::kStrUnknownErrorPersian,
     L"\u062E\u0637\u0627\u06CC \u0646\u0627\u0634\u0646\u0627\u062E\u062A\u0647..."}, // "unknown error..."
};

} // namespace

std::span<const StringEntry> SuggestionPageStrings() { return kStrings; }

} // namespace ormandel
