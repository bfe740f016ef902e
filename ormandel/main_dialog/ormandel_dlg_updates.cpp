// The main dialog's update checks: started at the end of set-up, asked for
// by the tray menu, and what each found told to the user.
#include "ormandel/main_dialog/ormandel_dlg.h"
#include "ormandel/main_dialog/update_feed.h"
#include "ormandel/resources/update_ids.h"
#include "ormandel/updates/program_version.h"
#include "platform/text/format.h"

namespace ormandel {

void COrmandelDlg::StartUpdates() {
    if (!services_.updater) return;
    services_.updater->SetOutcomeHandler([this](const UpdateOutcome& outcome) { OnUpdateOutcome(outcome); });
    services_.updater->SetAppcastUrl(UpdateFeedUrl());
    services_.updater->SetAutomaticCheckForUpdates(true);
    services_.updater->SetUpdateCheckInterval(3600);
    services_.updater->Init();
}

std::wstring COrmandelDlg::UpdateFailureText(const UpdateOutcome& outcome) const {
    switch (outcome.failure) {
    case UpdateOutcome::Failure::Timeout: return Text(ids::kStrUpdateTimeoutEnglish);
    case UpdateOutcome::Failure::Connect: return Text(ids::kStrUpdateConnectEnglish);
    case UpdateOutcome::Failure::Http: return kel::text::Format(Text(ids::kStrUpdateHttpEnglish), outcome.status);
    case UpdateOutcome::Failure::Malformed:
        return kel::text::Format(Text(ids::kStrUpdateMalformedEnglish), outcome.detail);
    default: return kel::text::Format(Text(ids::kStrUpdateTransferEnglish), outcome.detail);
    }
}

void COrmandelDlg::OnUpdateOutcome(const UpdateOutcome& outcome) {
    switch (outcome.kind) {
    case UpdateOutcome::Kind::NewVersion:
        // One offer at a time, and an automatic check offers a version once
        // a run; the user's own check offers it again.
        if (offerShown_ || !services_.parts || (!outcome.asked && outcome.version == offeredVersion_)) return;
        offerShown_ = true;
        offeredVersion_ = outcome.version;
        services_.parts->RunUpdateOffer(IsPersian() ? ids::kUpdatePersian : ids::kUpdateEnglish, outcome);
        offerShown_ = false;
        break;
    case UpdateOutcome::Kind::UpToDate:
        if (outcome.asked)
            ShowText(kel::text::Format(Text(ids::kStrUpToDateEnglish), kProgramVersion), MB_ICONINFORMATION);
        break;
    case UpdateOutcome::Kind::Failed:
        if (outcome.asked) ShowText(kel::text::Format(Text(ids::kStrNotCheckedEnglish), UpdateFailureText(outcome)));
        break;
    }
}

} // namespace ormandel
