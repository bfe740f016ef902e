// The advanced page's strings.
#include "ormandel/dialog/string_table.h"
#include "ormandel/resources/advanced_page_ids.h"

namespace ormandel {
namespace {

const StringEntry kStrings[] = {
    {ids::kStrDictionaryNamePersian, L"\u0646\u0627\u0645 \u062F\u064A\u06A9\u0634\u0646\u0631\u064A:"},
    {ids::kStrDictionaryNameEnglish, L"DictionaryName:"},
    {ids::kStrInsertPersian, L"\u0627\u0641\u0632\u0648\u062F\u0646 \u062F\u064A\u06A9\u0634\u0646\u0631\u064A"},
    {ids::kStrInsertEnglish, L"Insert Dictionary"},
    {ids::kStrSelectAllPersian, L"\u0627\u0646\u062A\u062E\u0627\u0628 &\u0647\u0645\u0647"},
    {ids::kStrSelectNonePersian, L"\u0627&\u0646\u062A\u062E\u0627\u0628 \u0647\u064A\u0686\u06A9\u062F\u0627\u0645"},
    {ids::kStrSelectAllEnglish, L"S&elect All"},
    {ids::kStrSelectNoneEnglish, L"Select &None"},
    {ids::kStrModeSome, L"\u0628\u0631\u062E\u064A"},                     // "Some"
    {ids::kStrModeAll, L"\u0647\u0645\u0647"},                            // "All"
    {ids::kStrModeNone, L"\u0647\u064A\u0686"},                           // "None"
    {ids::kStrModeCustom, L"\u0627\u0646\u062A\u062E\u0627\u0628\u064A"}, // "Custom"
    // "Reading of marks:"
    {ids::kStrPunctuationLabel, L"\u062E\u0648\u0627\u0646\u062F\u0646 \u0639\u0644\u0627\u0626\u0645:"},
    // "The selected file must be stored in the Kelmoro folder"
    {ids::kStrOutsideFolderPersian, L"\u0641\u0627\u064A\u0644 \u0627\u0646\u062A\u062E\u0627\u0628\u064A "
                                    L"\u0628\u0627\u064A\u062F \u062F\u0631 \u0641\u0648\u0644\u062F\u0631 Kelmoro "
                                    L"\u0630\u062E\u064A\u0631\u0647 \u0634\u062F\u0647 \u0628\u0627\u0634\u062F"},
    {ids::kStrOutsideFolderEnglish, L"The selected file must stored in {User}/Local/Kelmoro folder"},
    // "Do not choose this file. This file is loaded automatically"
    {ids::kStrUserDictionaryPersian,
     L"\u0627\u064A\u0646 \u0641\u0627\u064A\u0644 \u0631\u0627 "
     L"\u0627\u0646\u062A\u062E\u0627\u0628 \u0646\u06A9\u0646\u064A\u062F. "
     L"\u0627\u064A\u0646 \u0641\u0627\u064A\u0644 "
     L"\u0627\u062A\u0648\u0645\u0627\u062A\u064A\u06A9 "
     L"\u0628\u0627\u0631\u06AF\u0630\u0627\u0631\u064A \u0645\u064A \u0634\u0648\u062F"},
    {ids::kStrUserDictionaryEnglish, L"Please don't select this file. This file loaded automatically"},
    // "Only files made by the Lexwen program must be chosen"
    {ids::kStrNotDictPersian, L"\u0641\u0642\u0637 \u0641\u0627\u064A\u0644 \u0647\u0627\u064A "
                              L"\u0633\u0627\u062E\u062A\u0647 \u0634\u062F\u0647 \u062A\u0648\u0633\u0637 "
                              L"\u0628\u0631\u0646\u0627\u0645\u0647  Lexwen \u0628\u0627\u064A\u062F "
                              L"\u0627\u0646\u062A\u062E\u0627\u0628 \u0634\u0648\u062F"},
    {ids::kStrNotDictEnglish, L"Only dic files maked bu Lexwen.exe must be selected."},
    // "Please enter the dictionary's name"
    {ids::kStrNoNamePersian, L"\u0644\u0637\u0641\u0627 \u0646\u0627\u0645 \u062F\u064A\u06A9\u0634\u0646\u0631\u064A "
                             L"\u0631\u0627 \u0648\u0627\u0631\u062F \u06A9\u0646\u064A\u062F"},
    {ids::kStrNoNameEnglish, L"Please input user dictionary name."},
};

} // namespace

std::span<const StringEntry> AdvancedPageStrings() { return kStrings; }

} // namespace ormandel
