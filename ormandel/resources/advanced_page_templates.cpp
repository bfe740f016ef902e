// Templates 230 (Persian, mirrored) and 233 (English) of the advanced page.
#include "ormandel/dialog/dialog_template.h"
#include "ormandel/resources/advanced_page_ids.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {

DialogTemplate AdvancedPageTemplate(bool persian) {
    using K = ControlKind;
    constexpr unsigned kTree = kBorder | kClientEdge;
    DialogTemplate t {.id = persian ? ids::kAdvancedPagePersian : ids::kAdvancedPageEnglish,
                      .kind = DialogKind::Child,
                      .width = 400,
                      .height = 206,
                      .rtlLayout = persian,
                      .rtlReading = persian};
    if (!persian) {
        t.controls = {{-1, K::GroupBox, L"", {9, 4, 191, 197}},
                      {ids::kPunctuationLabel, K::Label, L"&Punctuations:", {16, 19, 49, 12}},
                      {ids::kPunctuationMode,
                       K::DropList,
                       L"",
                       {79, 18, 103, 54},
                       kNoFlags,
                       {L"Some", L"All", L"None", L"Custom"}},
                      {-1, K::Label, L"Puntuation List:", {18, 41, 69, 10}},
                      {ids::kPunctuationTree, K::Tree, L"", {22, 52, 169, 115}, kTree},
                      {ids::kSelectAll, K::PushButton, L"&Select All", {22, 177, 65, 14}, kHidden},
                      {ids::kSelectNone, K::PushButton, L"Select &None", {100, 178, 65, 14}, kHidden},
                      {-1, K::GroupBox, L"", {208, 4, 188, 197}},
                      {-1, K::Label, L"Expert Lexicons:", {215, 15, 56, 13}},
                      {ids::kDictionaryTree, K::Tree, L"", {220, 28, 164, 69}, kTree},
                      {ids::kDictionaryNameLabel, K::Label, L"Dictionary Name:", {225, 107, 57, 14}},
                      {ids::kDictionaryName, K::Edit, L"", {293, 106, 78, 14}},
                      {ids::kInsertDictionary, K::PushButton, L"Insert Dictionary", {258, 129, 74, 14}}};
        return t;
    }
    t.controls = {{-1, K::GroupBox, L"", {4, 7, 183, 194}},
                  // "Reading of marks:"
                  {ids::kPunctuationLabel,
                   K::Label,
                   L"\u062E\u0648\u0627\u0646\u062F\u0646 \u0639\u0644\u0627\u0626\u0645:",
                   {14, 18, 50, 12}},
                  {ids::kPunctuationMode, K::DropList, L"", {65, 18, 112, 54}},
                  // "List of marks:"
                  {-1, K::Label, L"\u0644\u064A\u0633\u062A \u0639\u0644\u0627\u0626\u0645:", {15, 38, 57, 11}},
                  {ids::kPunctuationTree, K::Tree, L"", {15, 50, 161, 115}, kTree},
                  // "Select &all", "Select &none"
                  {ids::kSelectAll,
                   K::PushButton,
                   L"\u0627&\u0646\u062A\u062E\u0627\u0628 \u0647\u0645\u0647",
                   {110, 174, 65, 14},
                   kHidden},
                  {ids::kSelectNone,
                   K::PushButton,
                   L"\u0627\u0646\u062A\u062E\u0627\u0628 &\u0647\u064A\u0686\u06A9\u062F\u0627\u0645",
                   {35, 174, 65, 14},
                   kHidden},
                  {-1, K::GroupBox, L"", {196, 7, 192, 194}},
                  // "List of word lists:"
                  {-1,
                   K::Label,
                   L"\u0644\u064A\u0633\u062A \u0648\u0627\u0698\u06AF\u0627\u0646 \u0647\u0627:",
                   {212, 20, 58, 12}},
                  {ids::kDictionaryTree, K::Tree, L"", {211, 35, 164, 69}, kTree},
                  // "Dictionary name:"
                  {ids::kDictionaryNameLabel,
                   K::Label,
                   L"\u0646\u0627\u0645 \u062F\u064A\u06A9\u0634\u0646\u0631\u064A:",
                   {217, 111, 50, 14}},
                  {ids::kDictionaryName, K::Edit, L"", {290, 111, 83, 14}},
                  // "Add dictionary"
                  {ids::kInsertDictionary,
                   K::PushButton,
                   L"\u0627\u0641\u0632\u0648\u062F\u0646 \u062F\u064A\u06A9\u0634\u0646\u0631\u064A",
                   {245, 135, 86, 14}}};
    return t;
}

} // namespace ormandel
