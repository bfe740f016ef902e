#pragma once
// Our own: the dialog that tells of a newer version, its controls, and the
// messages of the update check. Each English string is followed by its
// Persian one.
namespace ormandel::ids {

// Templates.
constexpr int kUpdateEnglish = 240;
constexpr int kUpdatePersian = 241;

// Controls.
constexpr int kUpdateText = 1050;
constexpr int kUpdateAddresses = 1051;
constexpr int kUpdateNotes = 1052;
constexpr int kUpdateDownload = 1053;

// Strings: "Kelmoro {} is available; this is version {}.", the addresses,
// "up to date", "could not check: {}" and the reasons.
constexpr unsigned kStrUpdateOfferEnglish = 430;
constexpr unsigned kStrUpdateOfferPersian = 431;
constexpr unsigned kStrUpdateNotesEnglish = 432;
constexpr unsigned kStrUpdateNotesPersian = 433;
constexpr unsigned kStrUpdateDownloadEnglish = 434;
constexpr unsigned kStrUpdateDownloadPersian = 435;
constexpr unsigned kStrUpToDateEnglish = 436;
constexpr unsigned kStrUpToDatePersian = 437;
constexpr unsigned kStrNotCheckedEnglish = 438;
constexpr unsigned kStrNotCheckedPersian = 439;
constexpr unsigned kStrUpdateTimeoutEnglish = 440;
constexpr unsigned kStrUpdateTimeoutPersian = 441;
constexpr unsigned kStrUpdateConnectEnglish = 442;
constexpr unsigned kStrUpdateConnectPersian = 443;
constexpr unsigned kStrUpdateHttpEnglish = 444;
constexpr unsigned kStrUpdateHttpPersian = 445;
constexpr unsigned kStrUpdateMalformedEnglish = 446;
constexpr unsigned kStrUpdateMalformedPersian = 447;
constexpr unsigned kStrUpdateTransferEnglish = 448;
constexpr unsigned kStrUpdateTransferPersian = 449;
constexpr unsigned kStrUpdateNoAddressEnglish = 450;
constexpr unsigned kStrUpdateNoAddressPersian = 451;

} // namespace ormandel::ids
