// The settings page's strings: the Persian items of its lists, and the
// messages of the eSpeak voice's registration and data folder.
#include "ormandel/dialog/string_table.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {
namespace {

const StringEntry kStrings[] = {
    {ids::kStrDigitsFirst, L"\u0645\u0637\u0627\u0628\u0642 \u0628\u0627 \u0645\u062A\u0646"}, // "According to context"
    {ids::kStrDigitsFirst + 1, L"\u0628\u0647 \u0641\u0627\u0631\u0633\u064A"},                // "Persian"
    {ids::kStrDigitsFirst + 2, L"\u0628\u0647 \u0627\u0646\u06AF\u0644\u064A\u0633\u064A"},    // "English"
    // "American English"
    {ids::kStrForeignLanguageFirst, L"\u0627\u0646\u06AF\u0644\u064A\u0633\u064A "
                                    L"\u0622\u0645\u0631\u064A\u06A9\u0627\u064A\u064A"},
    // "British English"
    {ids::kStrForeignLanguageFirst + 1, L"\u0627\u0646\u06AF\u0644\u064A\u0633\u064A "
                                        L"\u0627\u0646\u06AF\u0644\u064A\u0633"},
    // "Castilian Spanish"
    {ids::kStrForeignLanguageFirst + 2, L"\u0627\u0633\u067E\u0627\u0646\u064A\u0627\u064A\u064A "
                                        L"\u06A9\u0627\u0633\u062A\u064A\u0627\u064A\u064A"},
    // "Latin American Spanish"
    {ids::kStrForeignLanguageFirst + 3, L"\u0627\u0633\u067E\u0627\u0646\u064A\u0627\u064A\u064A "
                                        L"\u0622\u0645\u0631\u064A\u06A9\u0627\u064A\u064A"},
    {ids::kStrForeignLanguageFirst + 4, L"\u0641\u0631\u0627\u0646\u0633\u0648\u064A"}, // "French"
    // "French Canadian"
    {ids::kStrForeignLanguageFirst + 5, L"\u0641\u0631\u0627\u0646\u0633\u0648\u064A "
                                        L"\u06A9\u0627\u0646\u0627\u062F\u0627\u064A\u064A"},
    {ids::kStrForeignLanguageFirst + 6, L"\u0622\u0644\u0645\u0627\u0646\u064A"},                   // "German"
    {ids::kStrForeignLanguageFirst + 7, L"\u0627\u064A\u062A\u0627\u0644\u064A\u0627\u064A\u064A"}, // "Italian"
    // "Brazilian Portugues"
    {ids::kStrForeignLanguageFirst + 8, L"\u0628\u0631\u0632\u064A\u0644\u064A "
                                        L"\u067E\u0631\u062A\u063A\u0627\u0644\u064A"},
    {ids::kStrForeignLanguageFirst + 9, L"\u0641\u0646\u0644\u0627\u0646\u062F\u064A"},        // "Finnish"
    {ids::kStrProcessNormal, L"\u0645\u0639\u0645\u0648\u0644\u064A"},                         // "Normal"
    {ids::kStrProcessWriting, L"\u0646\u0648\u0634\u062A\u0627\u0631\u064A"},                  // "Writing"
    {ids::kStrForeignVoices[0], L"\u0645\u0631\u062F \u0628\u0627\u0644\u063A 1"},             // "Adult Male 1"
    {ids::kStrForeignVoices[1], L"\u0632\u0646 \u0628\u0627\u0644\u063A 1"},                   // "Adult Female 1"
    {ids::kStrForeignVoices[2], L"\u0628\u0686\u0647 1"},                                      // "Child 1"
    {ids::kStrForeignVoices[3], L"\u0645\u0631\u062F \u0628\u0627\u0644\u063A 2"},             // "Adult Male 2"
    {ids::kStrForeignVoices[4], L"\u0645\u0631\u062F \u0628\u0627\u0644\u063A 3"},             // "Adult Male 3"
    {ids::kStrForeignVoices[5], L"\u0632\u0646 \u0628\u0627\u0644\u063A 2"},                   // "Adult Female 2"
    {ids::kStrForeignVoices[6], L"\u06A9\u0647\u0646\u0633\u0627\u0644 \u0632\u0646 1"},       // "Elderly Female 1"
    {ids::kStrForeignVoices[7], L"\u06A9\u0647\u0646\u0633\u0627\u0644 \u0645\u0631\u062F 1"}, // "Elderly Male 1"
    {ids::kStrTokenFailedEnglish, L"The eSpeak voice could not be registered, so programs cannot find it yet. "
                                  L"It is tried again at the next OK."},
    // "The eSpeak voice was not registered and programs do not find it yet. At the next OK its
    // registration is tried again."
    {ids::kStrTokenFailedPersian,
     L"\u0635\u062F\u0627\u064A \u0627\u064A\u200C\u0627\u0633\u067E\u064A\u06A9 \u062B\u0628\u062A "
     L"\u0646\u0634\u062F \u0648 \u0628\u0631\u0646\u0627\u0645\u0647\u200C\u0647\u0627 \u0647\u0646\u0648\u0632 "
     L"\u0622\u0646 \u0631\u0627 \u0646\u0645\u064A\u200C\u064A\u0627\u0628\u0646\u062F. \u0628\u0627 "
     L"\u062A\u0627\u064A\u064A\u062F \u0628\u0639\u062F\u064A \u062F\u0648\u0628\u0627\u0631\u0647 "
     L"\u0628\u0631\u0627\u064A \u062B\u0628\u062A \u0622\u0646 \u062A\u0644\u0627\u0634 "
     L"\u0645\u064A\u200C\u0634\u0648\u062F."},
    {ids::kStrFolderRefusedEnglish, L"This folder cannot hold eSpeak's data here: its name has a line break or is "
                                    L"longer than 259 characters. Please choose another folder."},
    // "This folder is not accepted for eSpeak's data: its name has several lines or is longer than 259
    // characters. Please choose another folder."
    {ids::kStrFolderRefusedPersian,
     L"\u0627\u064A\u0646 \u067E\u0648\u0634\u0647 \u0628\u0631\u0627\u064A "
     L"\u062F\u0627\u062F\u0647\u200C\u0647\u0627\u064A \u0627\u064A\u200C\u0627\u0633\u067E\u064A\u06A9 "
     L"\u067E\u0630\u064A\u0631\u0641\u062A\u0647 \u0646\u064A\u0633\u062A: \u0646\u0627\u0645 \u0622\u0646 "
     L"\u0686\u0646\u062F \u0633\u0637\u0631\u064A \u0627\u0633\u062A \u064A\u0627 \u0627\u0632 259 "
     L"\u0646\u0648\u064A\u0633\u0647 \u0628\u0644\u0646\u062F\u062A\u0631 \u0627\u0633\u062A. "
     L"\u0644\u0637\u0641\u0627 \u067E\u0648\u0634\u0647 \u062F\u064A\u06AF\u0631\u064A "
     L"\u0627\u0646\u062A\u062E\u0627\u0628 \u06A9\u0646\u064A\u062F."},
};

} // namespace

std::span<const StringEntry> SettingsPageStrings() { return kStrings; }

} // namespace ormandel
