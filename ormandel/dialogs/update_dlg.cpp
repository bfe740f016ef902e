#include "ormandel/dialogs/update_dlg.h"

#include "ormandel/dialog/string_table.h"
#include "ormandel/resources/update_ids.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"

namespace ormandel {

CUpdateDlg::CUpdateDlg(int templateId, Window* parent, const UpdateOutcome& offer, std::string programVersion,
                       UrlOpener* opener, Sounds* sounds)
    : Dialog(templateId, parent), offer_(offer), programVersion_(std::move(programVersion)), opener_(opener),
      sounds_(sounds) {}

std::wstring CUpdateDlg::Text(unsigned englishId) const {
    return LoadString(englishId, TemplateId() == ids::kUpdatePersian);
}

BOOL CUpdateDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    if (Control* text = GetDlgItem(ids::kUpdateText))
        text->SetWindowText(kel::text::Format(Text(ids::kStrUpdateOfferEnglish), offer_.version, programVersion_));
    const std::wstring none = Text(ids::kStrUpdateNoAddressEnglish);
    auto address = [&none](const std::string& url) { return url.empty() ? none : kel::text::Utf8ToWide(url); };
    if (Control* addresses = GetDlgItem(ids::kUpdateAddresses))
        addresses->SetWindowText(kel::text::Format(Text(ids::kStrUpdateNotesEnglish), address(offer_.notesUrl)) +
                                 L"\r\n" +
                                 kel::text::Format(Text(ids::kStrUpdateDownloadEnglish), address(offer_.downloadUrl)));
    if (Control* notes = GetDlgItem(ids::kUpdateNotes)) notes->EnableWindow(!offer_.notesUrl.empty());
    if (Control* download = GetDlgItem(ids::kUpdateDownload)) download->EnableWindow(!offer_.downloadUrl.empty());
    // As in a message box, the focus starts on the default button: a screen
    // reader reads the dialog's text and "Close", and the addresses are one
    // Tab away.
    if (Control* close = GetDlgItem(IDOK)) {
        close->SetFocus();
        return FALSE;
    }
    return TRUE;
}

BOOL CUpdateDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case ids::kUpdateNotes: Open(offer_.notesUrl); return TRUE;
    case ids::kUpdateDownload: Open(offer_.downloadUrl); return TRUE;
    default: return Dialog::OnCommand(wParam, lParam);
    }
}

void CUpdateDlg::Open(const std::string& url) {
    if (!url.empty() && opener_ && opener_->Open(kel::text::Utf8ToWide(url))) return;
    if (sounds_) sounds_->MessageBeep(MB_ICONEXCLAMATION);
}

} // namespace ormandel
