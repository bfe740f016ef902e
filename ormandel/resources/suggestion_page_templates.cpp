// Templates 232 (Persian, mirrored) and 235 (English) of the suggestion page.
#include "ormandel/dialog/dialog_template.h"
#include "ormandel/resources/resource_ids.h"
#include "ormandel/resources/suggestion_page_ids.h"

namespace ormandel {

DialogTemplate SuggestionPageTemplate(bool persian) {
    using K = ControlKind;
    constexpr unsigned kText = kMultiLine | kBorder | kWantReturn;
    DialogTemplate t {.id = persian ? ids::kSuggestionPagePersian : ids::kSuggestionPageEnglish,
                      .kind = DialogKind::Child,
                      .width = 400,
                      .height = 206,
                      .rtlLayout = persian,
                      .rtlReading = persian};
    if (!persian) {
        t.controls = {{-1, K::GroupBox, L"", {12, 4, 384, 197}},
                      {ids::kSuggestionExplanation, K::Label, L"", {25, 15, 340, 25}, kSunken},
                      {-1, K::Label, L"Send Suggestion:", {19, 48, 58, 12}},
                      {ids::kSuggestionText, K::RichEdit, L"", {83, 46, 279, 114}, kText},
                      {ids::kSend, K::PushButton, L"&Send", {199, 167, 56, 15}, kDefault}};
        return t;
    }
    t.controls = {{-1, K::GroupBox, L"", {4, 36, 383, 166}},
                  {ids::kSuggestionExplanation, K::Label, L"", {18, 11, 340, 25}, kSunken},
                  // "Send a &suggestion"
                  {-1, K::Label, L"\u0627\u0631\u0633\u0627\u0644 &\u0646\u0638\u0631", {22, 50, 51, 16}},
                  {ids::kSuggestionText, K::RichEdit, L"", {82, 47, 275, 107}, kText},
                  // "&Send"
                  {ids::kSend, K::PushButton, L"&\u0627\u0631\u0633\u0627\u0644", {178, 162, 58, 14}, kDefault}};
    return t;
}

} // namespace ormandel
