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
    {ids::kStrBadSettingsEnglish, L"voices.ini could not be read as the settings file: {}. It was kept as {} beside "
                                  L"it, and the default settings were written."},
    // the same in Persian
    {ids::kStrBadSettingsPersian,
     L"\u0641\u0627\u06CC\u0644 voices.ini \u0628\u0647\u200C\u0639\u0646\u0648\u0627\u0646 \u0641\u0627\u06CC\u0644 "
     L"\u062A\u0646\u0638\u06CC\u0645\u0627\u062A \u062E\u0648\u0627\u0646\u062F\u0647 \u0646\u0634\u062F: {}. "
     L"\u0627\u06CC\u0646 \u0641\u0627\u06CC\u0644 \u0628\u0627 \u0646\u0627\u0645 {} \u062F\u0631 "
     L"\u06A9\u0646\u0627\u0631 \u0622\u0646 \u0646\u06AF\u0647 \u062F\u0627\u0634\u062A\u0647 \u0634\u062F \u0648 "
     L"\u062A\u0646\u0638\u06CC\u0645\u0627\u062A \u067E\u06CC\u0634\u200C\u0641\u0631\u0636 "
     L"\u0646\u0648\u0634\u062A\u0647 \u0634\u062F."},
    {ids::kStrNotTextEnglish, L"it is not text"},
    // "it is not text"
    {ids::kStrNotTextPersian, L"\u0645\u062A\u0646 \u0646\u06CC\u0633\u062A"},
    {ids::kStrNotUtf8English, L"its text is not UTF-8"},
    // "its text is not UTF-8"
    {ids::kStrNotUtf8Persian, L"\u0645\u062A\u0646 \u0622\u0646 UTF-8 \u0646\u06CC\u0633\u062A"},
    {ids::kStrNoGeneralEnglish, L"it has no [general] section"},
    // "it has no [general] section"
    {ids::kStrNoGeneralPersian, L"\u0628\u062E\u0634 [general] \u0646\u062F\u0627\u0631\u062F"},
    {ids::kStrBadSettingsKeptNotEnglish, L"voices.ini could not be read as the settings file: {}. It could not be kept "
                                         L"aside ({}), so nothing was changed and Ormandel ends."},
    // the same in Persian
    {ids::kStrBadSettingsKeptNotPersian,
     L"\u0641\u0627\u06CC\u0644 voices.ini \u0628\u0647\u200C\u0639\u0646\u0648\u0627\u0646 \u0641\u0627\u06CC\u0644 "
     L"\u062A\u0646\u0638\u06CC\u0645\u0627\u062A \u062E\u0648\u0627\u0646\u062F\u0647 \u0646\u0634\u062F: {}. "
     L"\u0646\u06AF\u0647 \u062F\u0627\u0634\u062A\u0646 \u0622\u0646 \u0645\u0645\u06A9\u0646 \u0646\u0634\u062F "
     L"({})\u061B \u067E\u0633 \u0686\u06CC\u0632\u06CC \u062A\u063A\u06CC\u06CC\u0631 \u0646\u06A9\u0631\u062F \u0648 "
     L"\u0627\u0648\u0631\u0645\u0646\u062F\u0644 \u0628\u0633\u062A\u0647 \u0645\u06CC\u200C\u0634\u0648\u062F."},
    {ids::kStrNotWrittenEnglish, L"voices.ini cannot be written: {}. Your changes stay in the window; press OK to save "
                                 L"them once the file can be written."},
    // the same in Persian
    {ids::kStrNotWrittenPersian,
     L"\u0641\u0627\u06CC\u0644 voices.ini \u0646\u0648\u0634\u062A\u0647 \u0646\u0634\u062F: {}. "
     L"\u062A\u063A\u06CC\u06CC\u0631\u0627\u062A \u0634\u0645\u0627 \u062F\u0631 \u067E\u0646\u062C\u0631\u0647 "
     L"\u0645\u06CC\u200C\u0645\u0627\u0646\u062F\u061B \u0647\u0631 \u0648\u0642\u062A \u0641\u0627\u06CC\u0644 "
     L"\u0646\u0648\u0634\u062A\u0646\u06CC \u0634\u062F\u060C \u062F\u06A9\u0645\u0647 \u062A\u0623\u06CC\u06CC\u062F "
     L"\u0631\u0627 \u0628\u0632\u0646\u06CC\u062F \u062A\u0627 \u0630\u062E\u06CC\u0631\u0647 \u0634\u0648\u062F."},
    {ids::kStrReadOnlyEnglish, L"the file is read-only"},
    // "the file is read-only"
    {ids::kStrReadOnlyPersian,
     L"\u0641\u0627\u06CC\u0644 \u0641\u0642\u0637\u200C\u062E\u0648\u0627\u0646\u062F\u0646\u06CC \u0627\u0633\u062A"},
    {ids::kStrFolderReadOnlyEnglish, L"its folder cannot be written"},
    // "its folder cannot be written"
    {ids::kStrFolderReadOnlyPersian,
     L"\u067E\u0648\u0634\u0647 \u0622\u0646 \u0646\u0648\u0634\u062A\u0646\u06CC \u0646\u06CC\u0633\u062A"},
    {ids::kStrWriteFailedEnglish, L"the file does not hold what was written"},
    // "the file does not hold what was written"
    {ids::kStrWriteFailedPersian, L"\u0641\u0627\u06CC\u0644 \u0622\u0646\u0686\u0647 \u0646\u0648\u0634\u062A\u0647 "
                                  L"\u0634\u062F \u0631\u0627 \u0646\u062F\u0627\u0631\u062F"},
};

} // namespace

std::span<const StringEntry> MainDialogStrings() { return kStrings; }

} // namespace ormandel
