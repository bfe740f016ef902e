// The strings of the update check and of the dialog that offers a newer
// version.
#include "ormandel/dialog/string_table.h"
#include "ormandel/resources/update_ids.h"

namespace ormandel {
namespace {

const StringEntry kStrings[] = {
    {ids::kStrUpdateOfferEnglish, L"Kelmoro {} is available; this is version {}. Nothing is installed by itself: the "
                                  L"download opens in your web browser."},
    // the same in Persian
    {ids::kStrUpdateOfferPersian,
     L"\u0646\u0633\u062E\u0647 {} \u06A9\u0644\u0645\u0648\u0631\u0648 \u0622\u0645\u0627\u062F\u0647 "
     L"\u0627\u0633\u062A\u061B \u0646\u0633\u062E\u0647 \u06A9\u0646\u0648\u0646\u06CC {} \u0627\u0633\u062A. "
     L"\u0686\u06CC\u0632\u06CC \u062E\u0648\u062F\u06A9\u0627\u0631 \u0646\u0635\u0628 "
     L"\u0646\u0645\u06CC\u200C\u0634\u0648\u062F: \u062F\u0631\u06CC\u0627\u0641\u062A \u062F\u0631 "
     L"\u0645\u0631\u0648\u0631\u06AF\u0631 \u0634\u0645\u0627 \u0628\u0627\u0632 "
     L"\u0645\u06CC\u200C\u0634\u0648\u062F."},
    {ids::kStrUpdateNotesEnglish, L"Release notes: {}"},
    // "Release notes: {}"
    {ids::kStrUpdateNotesPersian,
     L"\u06CC\u0627\u062F\u062F\u0627\u0634\u062A\u200C\u0647\u0627\u06CC \u0627\u0646\u062A\u0634\u0627\u0631: {}"},
    {ids::kStrUpdateDownloadEnglish, L"Download: {}"},
    // "Download: {}"
    {ids::kStrUpdateDownloadPersian, L"\u062F\u0631\u06CC\u0627\u0641\u062A: {}"},
    {ids::kStrUpToDateEnglish, L"Kelmoro is up to date (version {})."},
    // the same in Persian
    {ids::kStrUpToDatePersian, L"\u06A9\u0644\u0645\u0648\u0631\u0648 \u0628\u0647\u200C\u0631\u0648\u0632 "
                               L"\u0627\u0633\u062A (\u0646\u0633\u062E\u0647 {})."},
    {ids::kStrNotCheckedEnglish, L"Could not check for updates: {}."},
    // the same in Persian
    {ids::kStrNotCheckedPersian,
     L"\u0628\u0631\u0631\u0633\u06CC \u0628\u0647\u200C\u0631\u0648\u0632\u0631\u0633\u0627\u0646\u06CC "
     L"\u0645\u0645\u06A9\u0646 \u0646\u0634\u062F: {}."},
    {ids::kStrUpdateTimeoutEnglish, L"the server did not answer in time"},
    // "the server did not answer in time"
    {ids::kStrUpdateTimeoutPersian, L"\u0633\u0631\u0648\u0631 \u0628\u0647\u200C\u0645\u0648\u0642\u0639 "
                                    L"\u067E\u0627\u0633\u062E \u0646\u062F\u0627\u062F"},
    {ids::kStrUpdateConnectEnglish, L"the server could not be reached"},
    // "the server could not be reached"
    {ids::kStrUpdateConnectPersian,
     L"\u0628\u0647 \u0633\u0631\u0648\u0631 \u062F\u0633\u062A\u0631\u0633\u06CC \u0646\u0628\u0648\u062F"},
    {ids::kStrUpdateHttpEnglish, L"the server answered {}"},
    // "the server answered {}"
    {ids::kStrUpdateHttpPersian,
     L"\u0633\u0631\u0648\u0631 \u0628\u0627 \u06A9\u062F {} \u067E\u0627\u0633\u062E \u062F\u0627\u062F"},
    {ids::kStrUpdateMalformedEnglish, L"the update feed is not valid ({})"},
    // "the update feed is not valid ({})"
    {ids::kStrUpdateMalformedPersian,
     L"\u062E\u0648\u0631\u0627\u06A9 \u0628\u0647\u200C\u0631\u0648\u0632\u0631\u0633\u0627\u0646\u06CC "
     L"\u0645\u0639\u062A\u0628\u0631 \u0646\u06CC\u0633\u062A ({})"},
    {ids::kStrUpdateTransferEnglish, L"the download failed ({})"},
    // "the download failed ({})"
    {ids::kStrUpdateTransferPersian,
     L"\u062F\u0631\u06CC\u0627\u0641\u062A \u0646\u0627\u0645\u0648\u0641\u0642 \u0628\u0648\u062F ({})"},
    {ids::kStrUpdateNoAddressEnglish, L"(none given)"},
    // "(none given)"
    {ids::kStrUpdateNoAddressPersian, L"(\u062F\u0627\u062F\u0647 \u0646\u0634\u062F\u0647)"},
};

} // namespace

std::span<const StringEntry> UpdateStrings() { return kStrings; }

} // namespace ormandel
