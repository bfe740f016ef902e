// Templates 204 (Persian, mirrored) and 205 (English) of the About box, 225
// (English) and 226 (Persian, read right to left but not mirrored) of the
// restart warning, and our own 240 (English) and 241 (Persian, mirrored) of
// the dialog that offers a newer version.
#include "ormandel/dialog/dialog_template.h"
#include "ormandel/dialog/win_messages.h"
#include "ormandel/resources/resource_ids.h"
#include "ormandel/resources/update_ids.h"

namespace ormandel {
namespace {

using K = ControlKind;

// "Free software under the GNU GPL, version 3 or later."
constexpr const wchar_t* kNoticePersian =
    L"\u0646\u0631\u0645\u200C\u0627\u0641\u0632\u0627\u0631 \u0622\u0632\u0627\u062F \u0628\u0627 "
    L"\u0645\u062C\u0648\u0632 GNU GPL\u060C \u0646\u0633\u062E\u0647 3 \u064A\u0627 "
    L"\u0628\u0627\u0644\u0627\u062A\u0631.";

const DialogTemplate kTemplates[] = {
    {.id = ids::kAboutPersian,
     .caption = L"\u062F\u0631\u0628\u0627\u0631\u0647", // "About"
     .width = 250,
     .height = 130,
     .rtlLayout = true,
     .rtlReading = true,
     .controls =
         {{-1, K::GroupBox, L"", {4, 0, 243, 126}},
          {-1, K::Icon, L"", {14, 14, 20, 20}},
          // "Kelmoro version 3.0"
          {-1, K::Label, L"\u06A9\u0644\u0645\u0648\u0631\u0648 \u0646\u0633\u062E\u0647 3.0", {41, 8, 150, 8}},
          {-1, K::Label, kNoticePersian, {41, 18, 200, 8}},
          {-1, K::Label, L"", {41, 27, 200, 8}},
          // "Web address:"
          {-1, K::Label, L"\u0622\u062F\u0631\u0633 \u0627\u064A\u0646\u062A\u0631\u0646\u062A\u064A:", {9, 40, 50, 8}},
          {ids::kAboutLink, K::Label, ids::kProjectAddress, {61, 40, 106, 8}},
          {-1, K::Separator, L"", {9, 51, 231, 1}},
          // "With special &thanks to:"
          {-1,
           K::Label,
           L"\u0628\u0627 &\u062A\u0634\u06A9\u0631 \u0648\u064A\u0698\u0647 \u0627\u0632:",
           {9, 54, 120, 8}},
          {ids::kAboutThanks, K::Edit, L"", {9, 64, 231, 57}, kReadOnly | kMultiLine | kBorder}}},
    {.id = ids::kAboutEnglish,
     .caption = L"About",
     .width = 250,
     .height = 130,
     .controls = {{-1, K::GroupBox, L"", {3, 0, 243, 126}},
                  {-1, K::Icon, L"", {14, 14, 20, 20}},
                  {-1, K::Label, L"Kelmoro ver 3.0", {41, 8, 150, 8}},
                  {-1, K::Label, L"Free software under the GNU GPL, version 3 or later.", {41, 18, 200, 8}},
                  {-1, K::Label, L"", {41, 27, 200, 8}},
                  {-1, K::Label, L"Homepage: ", {9, 40, 40, 8}},
                  {ids::kAboutLink, K::Label, ids::kProjectAddress, {50, 40, 122, 8}},
                  {-1, K::Separator, L"", {9, 51, 231, 1}},
                  {-1, K::Label, L"With great &thanks of:", {9, 54, 120, 8}},
                  {ids::kAboutThanks, K::Edit, L"", {9, 64, 231, 57}, kReadOnly | kMultiLine | kBorder}}},
    {.id = ids::kWarningEnglish,
     .caption = L"Warning!",
     .width = 280,
     .height = 79,
     .fontName = L"MS Shell Dlg",
     .setForeground = true,
     .controls = {{-1, K::Icon, L"", {17, 15, 20, 20}, kHidden},
                  {-1, K::Label, L"You must restart JAWS to apply changes.", {65, 26, 134, 8}},
                  {IDOK, K::PushButton, L"OK", {223, 58, 50, 14}, kDefault},
                  {ids::kDoNotShowAgain, K::CheckBox, L"Do not show this message again.", {7, 62, 121, 10}}}},
    {.id = ids::kWarningPersian,
     .caption = L"\u0627\u062E\u0637\u0627\u0631", // "Warning"
     .width = 280,
     .height = 79,
     .fontName = L"MS Shell Dlg",
     .rtlReading = true,
     .setForeground = true,
     .controls = {{-1, K::Icon, L"", {17, 15, 20, 20}, kHidden},
                  // "To apply the settings, JAWS must be run again."
                  {-1,
                   K::Label,
                   L"\u0628\u0631\u0627\u064A \u0627\u0639\u0645\u0627\u0644 \u062A\u0646\u0638\u064A\u0645\u0627\u062A"
                   L"\u060C \u0628\u0631\u0646\u0627\u0645\u0647 \u062C\u0627\u0632 \u0628\u0627\u064A\u062F "
                   L"\u062F\u0648\u0628\u0627\u0631\u0647 \u0627\u062C\u0631\u0627 \u0634\u0648\u062F.",
                   {65, 26, 159, 8}},
                  {IDOK, K::PushButton, L"OK", {223, 58, 50, 14}, kDefault},
                  // "Do not show this message again"
                  {ids::kDoNotShowAgain,
                   K::CheckBox,
                   L"\u0627\u064A\u0646 \u067E\u064A\u0627\u0645 \u0631\u0627 \u062F\u064A\u06AF\u0631 "
                   L"\u0646\u0634\u0627\u0646 \u0646\u062F\u0647",
                   {7, 62, 90, 10}}}},
    {.id = ids::kUpdateEnglish,
     .caption = L"Kelmoro update",
     .width = 260,
     .height = 120,
     .controls = {{ids::kUpdateText, K::Label, L"", {7, 7, 246, 24}},
                  {-1, K::Label, L"&Addresses:", {7, 33, 246, 8}},
                  {ids::kUpdateAddresses, K::Edit, L"", {7, 43, 246, 32}, kReadOnly | kMultiLine | kBorder},
                  {ids::kUpdateNotes, K::PushButton, L"Release &notes", {7, 81, 70, 14}},
                  {ids::kUpdateDownload, K::PushButton, L"&Download", {82, 81, 70, 14}},
                  {IDOK, K::PushButton, L"&Close", {196, 100, 57, 14}, kDefault}}},
    {.id = ids::kUpdatePersian,
     .caption = L"\u0628\u0647\u200C\u0631\u0648\u0632\u0631\u0633\u0627\u0646\u06CC "
                L"\u06A9\u0644\u0645\u0648\u0631\u0648", // "Kelmoro update"
     .width = 260,
     .height = 120,
     .rtlLayout = true,
     .rtlReading = true,
     .controls =
         {{ids::kUpdateText, K::Label, L"", {7, 7, 246, 24}},
          // "&Addresses:"
          {-1, K::Label, L"&\u0646\u0634\u0627\u0646\u06CC\u200C\u0647\u0627:", {7, 33, 246, 8}},
          {ids::kUpdateAddresses, K::Edit, L"", {7, 43, 246, 32}, kReadOnly | kMultiLine | kBorder},
          // "Release &notes"
          {ids::kUpdateNotes,
           K::PushButton,
           L"&\u06CC\u0627\u062F\u062F\u0627\u0634\u062A\u200C\u0647\u0627\u06CC \u0627\u0646\u062A\u0634\u0627\u0631",
           {7, 81, 70, 14}},
          // "&Download"
          {ids::kUpdateDownload, K::PushButton, L"&\u062F\u0631\u06CC\u0627\u0641\u062A", {82, 81, 70, 14}},
          // "&Close"
          {IDOK, K::PushButton, L"&\u0628\u0633\u062A\u0646", {196, 100, 57, 14}, kDefault}}},
};

} // namespace

std::span<const DialogTemplate> SmallDialogTemplates() { return kTemplates; }

} // namespace ormandel
