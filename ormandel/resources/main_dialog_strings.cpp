// The main dialog's strings.
#include "ormandel/dialog/string_table.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {
namespace {

const StringEntry kStrings[] = {
    {ids::kStrPages, L"\u0635\u0641\u062D\u0627\u062A"},                                      // "Pages"
    {ids::kStrSettings, L"\u062A\u0646\u0638\u064A\u0645\u0627\u062A"},                       // "Settings"
    {ids::kStrAdvanced, L"\u067E\u064A\u0634\u0631\u0641\u062A\u0647"},                       // "Advanced"
    {ids::kStrSuggestions, L"\u0627\u0631\u0633\u0627\u0644 \u0646\u0638\u0631\u0627\u062A"}, // "Send suggestions"
    {ids::kStrRestartEnglish, L"You must restart JAWS or NVDA to apply changes."},
    // "To apply the settings, JAWS must be run again."
    {ids::kStrRestartPersian, L"\u0628\u0631\u0627\u064A \u0627\u0639\u0645\u0627\u0644 "
                              L"\u062A\u0646\u0638\u064A\u0645\u0627\u062A\u060C \u0628\u0631\u0646\u0627\u0645\u0647 "
                              L"\u062C\u0627\u0632 \u0628\u0627\u064A\u062F \u062F\u0648\u0628\u0627\u0631\u0647 "
                              L"\u0627\u062C\u0631\u0627 \u0634\u0648\u062F."},
    // "Error: the changes to the user dictionaries were not saved!"
    {ids::kStrDictionaryPersian, L"\u062E\u0637\u0627: \u062A\u063A\u064A\u064A\u0631\u0627\u062A "
                                 L"\u062F\u064A\u06A9\u0634\u0646\u0631\u064A \u0647\u0627\u064A "
                                 L"\u06A9\u0627\u0631\u0628\u0631 \u0630\u062E\u064A\u0631\u0647 "
                                 L"\u0646\u06AF\u0631\u062F\u064A\u062F!"},
    {ids::kStrDictionaryEnglish, L"Error: the expertuserdictionarylist can not be saved!"},
    {ids::kStrSaveChanges, L"Save changes?"},
    {ids::kStrColloquial, L"\u0639\u0627\u0645\u064A\u0627\u0646\u0647"},               // "Colloquial"
    {ids::kStrArabic, L"\u0639\u0631\u0628\u064A"},                                     // "Arabic"
    {ids::kStrSwitchedOn, L"\u0641\u0639\u0627\u0644 \u0634\u062F"},                    // "switched on"
    {ids::kStrSwitchedOff, L"\u063A\u064A\u0631\u0641\u0639\u0627\u0644 \u0634\u062F"}, // "switched off"
};

} // namespace

std::span<const StringEntry> MainDialogStrings() { return kStrings; }

} // namespace ormandel
