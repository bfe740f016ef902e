// Templates 228 (English) and 229 (Persian) of the main dialog.
#include "ormandel/dialog/dialog_template.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {
namespace {

using K = ControlKind;

const DialogTemplate kTemplates[] = {
    {.id = ids::kMainEnglish,
     .caption = L"Ormandel",
     .width = 560,
     .height = 246,
     .appWindow = true,
     .controls = {{ids::kPageTree, K::Tree, L"", {6, 6, 112, 206}},
                  {ids::kPageFrame, K::Frame, L"Static", {132, 6, 400, 206}},
                  {ids::kOk, K::PushButton, L"&OK", {327, 221, 50, 14}, kDefault},
                  {ids::kCancel, K::PushButton, L"&Cancel", {273, 221, 50, 14}},
                  {ids::kSwitchLanguage, K::PushButton, L"&Persian", {39, 217, 50, 14}},
                  {ids::kExit, K::PushButton, L"E&xit", {381, 221, 50, 14}, kHidden}}},
    {.id = ids::kMainPersian,
     .caption = L"Ormandel",
     .width = 560,
     .height = 254,
     .rtlLayout = true,
     .rtlReading = true,
     .appWindow = true,
     .controls =
         {{ids::kPageTree, K::Tree, L"", {432, 14, 112, 206}},
          {ids::kPageFrame, K::Frame, L"Static", {14, 14, 400, 206}},
          // "&Confirm"
          {ids::kOk, K::PushButton, L"&\u062A\u0627\u064A\u064A\u062F", {98, 231, 50, 14}, kDefault},
          // "&Cancel"
          {ids::kCancel, K::PushButton, L"&\u0627\u0646\u0635\u0631\u0627\u0641", {165, 232, 50, 14}},
          // "&English"
          {ids::kSwitchLanguage, K::PushButton, L"&\u0627\u0646\u06AF\u0644\u064A\u0633\u064A", {471, 229, 50, 14}},
          // "E&xit"
          {ids::kExit, K::PushButton, L"&\u062E\u0631\u0648\u062C", {232, 232, 50, 14}, kHidden}}},
};

} // namespace

std::span<const DialogTemplate> MainDialogTemplates() { return kTemplates; }

} // namespace ormandel
