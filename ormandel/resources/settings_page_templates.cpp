// Templates 202 (Persian, mirrored) and 203 (English) of the settings page.
// The Persian template's lists get their items from the string table when the
// page is set up.
#include "ormandel/dialog/dialog_template.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {
namespace {

using K = ControlKind;

const DialogTemplate kTemplates[] = {
    {.id = ids::kSettingsPagePersian,
     .kind = DialogKind::Child,
     .width = 400,
     .height = 208,
     .rtlLayout = true,
     .rtlReading = true,
     .controls =
         {{-1, K::GroupBox, L"", {7, 0, 389, 86}},
          // "&Foreign language:"
          {-1, K::Label, L"&\u0632\u0628\u0627\u0646 \u062E\u0627\u0631\u062C\u064A:", {11, 11, 85, 12}},
          {ids::kForeignLanguageList, K::DropList, L"", {100, 11, 139, 110}},
          // "& Reading numbers and signs:"
          {-1,
           K::Label,
           L"& \u062E\u0648\u0627\u0646\u062F\u0646 \u0627\u0639\u062F\u0627\u062F \u0648 "
           L"\u0639\u0644\u0627\u0626\u0645:",
           {11, 29, 82, 12}},
          {ids::kDigitsList, K::DropList, L"", {100, 29, 139, 63}},
          // "&Processing mode:"
          {-1, K::Label, L"\u062D\u0627\u0644\u062A &\u067E\u0631\u062F\u0627\u0632\u0634:", {12, 48, 85, 12}},
          {ids::kProcessModeList, K::DropList, L"", {100, 48, 139, 98}},
          // "Ignore all diacritics"
          {ids::kIgnoreDiacritics,
           K::CheckBox,
           L"\u0646\u0627\u062F\u064A\u062F\u0647 \u06AF\u0631\u0641\u062A\u0646 \u0647\u0645\u0647 "
           L"\u062D\u0631\u06A9\u0627\u062A",
           {13, 68, 94, 14}},
          {-1, K::GroupBox, L"", {7, 87, 389, 117}},
          // "&Settings of each voice:"
          {-1,
           K::Label,
           L"&\u062A\u0646\u0638\u064A\u0645\u0627\u062A \u0647\u0631 \u0635\u062F\u0627:",
           {11, 98, 54, 12}},
          {ids::kVoiceList, K::DropList, L"", {16, 116, 103, 110}},
          // "Choose &path"
          {ids::kBrowseEspeak,
           K::PushButton,
           L"\u0627\u0646\u062A&\u062E\u0627\u0628 \u0645\u0633\u064A\u0631",
           {15, 141, 51, 18},
           kHidden},
          // "&Foreign language voice:"
          {-1,
           K::Label,
           L"&\u0635\u062F\u0627\u064A \u0632\u0628\u0627\u0646 \u062E\u0627\u0631\u062C\u064A:",
           {154, 101, 59, 12}},
          {ids::kForeignVoiceList, K::DropList, L"", {221, 101, 139, 110}},
          // "Voice &pitch:"
          {-1, K::Label, L"&\u067E\u064A\u0686 \u0635\u062F\u0627:", {125, 121, 30, 12}},
          {ids::kPitchSlider, K::Trackbar, L"", {187, 117, 165, 19}, kTicksBoth},
          {ids::kPitchValue, K::Label, L"", {354, 121, 15, 12}, kSunken},
          // "&Loudness:"
          {-1, K::Label, L"\u0645\u064A\u0632\u0627\u0646 &\u0628\u0644\u0646\u062F\u064A:", {125, 142, 42, 12}},
          {ids::kVolumeSlider, K::Trackbar, L"", {187, 139, 165, 19}, kTicksBoth},
          {ids::kVolumeValue, K::Label, L"", {355, 142, 15, 12}, kSunken},
          // "&Rate:"
          {-1, K::Label, L"\u0633&\u0631\u0639\u062A:", {125, 161, 30, 12}},
          {ids::kRateSlider, K::Trackbar, L"", {187, 159, 165, 19}, kTicksBoth},
          {ids::kRateValue, K::Label, L"", {355, 161, 15, 12}, kSunken},
          {-1, K::Label, L"Elo&quence Rate:", {122, 182, 62, 12}},
          {ids::kForeignRateSlider, K::Trackbar, L"", {187, 179, 165, 19}, kTicksBoth},
          {ids::kForeignRateValue, K::Label, L"", {355, 182, 15, 12}, kSunken}}},
    {.id = ids::kSettingsPageEnglish,
     .kind = DialogKind::Child,
     .width = 400,
     .height = 206,
     .controls = {{-1, K::GroupBox, L"", {4, 0, 380, 82}},
                  {-1, K::Label, L"&Foreign Engine Language:", {14, 9, 85, 12}},
                  {ids::kForeignLanguageList,
                   K::DropList,
                   L"",
                   {106, 9, 139, 110},
                   kNoFlags,
                   {L"American English", L"British English", L"Castilian Spanish", L"Latin American Spanish", L"French",
                    L"French Canadian", L"German", L"Italian", L"Brazilian Portugues", L"Finnish"}},
                  {-1, K::Label, L"&Numbers and Punctuations:", {14, 27, 88, 12}},
                  {ids::kDigitsList,
                   K::DropList,
                   L"",
                   {106, 27, 139, 63},
                   kNoFlags,
                   {L"According to context", L"Persian", L"English"}},
                  {-1, K::Label, L"&Process Mode:", {13, 44, 85, 12}},
                  {ids::kProcessModeList, K::DropList, L"", {106, 44, 139, 105}, kNoFlags, {L"Normal", L"Writing"}},
                  {ids::kIgnoreDiacritics, K::CheckBox, L"Ignore all diacritics", {105, 63, 86, 10}},
                  {-1, K::GroupBox, L"", {4, 83, 381, 116}},
                  {-1, K::Label, L"&Voice:", {12, 111, 22, 12}},
                  {ids::kVoiceList, K::DropList, L"", {36, 112, 92, 110}},
                  {ids::kBrowseEspeak, K::PushButton, L"&Browse", {35, 140, 51, 18}, kHidden},
                  {-1, K::Label, L"Foreign En&gine Voice:", {137, 95, 85, 12}},
                  {ids::kForeignVoiceList,
                   K::DropList,
                   L"",
                   {226, 95, 139, 110},
                   kNoFlags,
                   {L"Adult Male 1", L"Adult Female 1", L"Child 1", L"Adult Male 2", L"Adult Male 3", L"Adult Female 2",
                    L"Elderly Female 1", L"Elderly Male 1"}},
                  {-1, K::Label, L"Pit&ch:", {133, 116, 30, 12}},
                  {ids::kPitchSlider, K::Trackbar, L"", {171, 112, 165, 19}, kTicksBoth},
                  {ids::kPitchValue, K::Label, L"", {348, 116, 15, 12}, kSunken},
                  {-1, K::Label, L"Vo&lume:", {133, 135, 30, 12}},
                  {ids::kVolumeSlider, K::Trackbar, L"", {171, 132, 165, 19}, kTicksBoth},
                  {ids::kVolumeValue, K::Label, L"", {348, 135, 15, 12}, kSunken},
                  {-1, K::Label, L"&Rate:", {133, 155, 30, 12}},
                  {ids::kRateSlider, K::Trackbar, L"", {171, 153, 165, 19}, kTicksBoth},
                  {ids::kRateValue, K::Label, L"", {348, 155, 15, 12}, kSunken},
                  {-1, K::Label, L"Elo&quence Rate:", {113, 175, 62, 12}},
                  {ids::kForeignRateSlider, K::Trackbar, L"", {171, 173, 165, 19}, kTicksBoth},
                  {ids::kForeignRateValue, K::Label, L"", {347, 175, 15, 12}, kSunken}}},
};

} // namespace

std::span<const DialogTemplate> SettingsPageTemplates() { return kTemplates; }

} // namespace ormandel
