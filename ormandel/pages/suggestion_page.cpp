#include "ormandel/pages/suggestion_page.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "ormandel/dialog/app_message_box.h"
#include "ormandel/dialog/control.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/resources/suggestion_page_ids.h"
#include "platform/text/utf.h"
#include "platform/win/language_ids.h"

namespace ormandel {
namespace {

// " e-mail [us]", after the address in the Persian explanation; a blank
// sets the address apart from the text before it too.
constexpr const wchar_t* kMailUsPersian = L" \u0627\u064A\u0645\u064A\u0644 \u0646\u0645\u0627\u064A\u064A\u062F";

} // namespace

CSuggestionDlg::CSuggestionDlg(int templateId, Window& frame, ProgramSettings& settings,
                               SuggestionPageServices services)
    : SuggestionPage(templateId, frame, settings), services_(std::move(services)) {}

bool CSuggestionDlg::Persian() const { return Settings().languageId == kel::win::kLanguagePersian; }

BOOL CSuggestionDlg::OnInitDialog() {
    SuggestionPage::OnInitDialog();
    if (Control* explanation = GetDlgItem(ids::kSuggestionExplanation))
        explanation->SetWindowText(Persian() ? LoadString(ids::kStrExplanationPersian) + L" " + services_.address +
                                                   kMailUsPersian
                                             : LoadString(ids::kStrExplanationEnglish) + services_.address);
    return TRUE;
}

void CSuggestionDlg::ClearText() {
    if (Control* text = GetDlgItem(ids::kSuggestionText)) text->SetWindowText(L"");
}

BOOL CSuggestionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == ids::kSend) {
        if (HIWORD(wParam) == BN_CLICKED) OnSend();
        return TRUE;
    }
    return SuggestionPage::OnCommand(wParam, lParam);
}

BOOL CSuggestionDlg::PreTranslateMessage(Message& message) {
    if (message.wParam == VK_ESCAPE) return TRUE;
    // One press of Enter on "Send" sends once: the key-down acts, and neither
    // it nor the key-up goes on to the button.
    if (message.wParam == VK_RETURN && (message.message == WM_KEYDOWN || message.message == WM_KEYUP)) {
        Control* send = GetDlgItem(ids::kSend);
        if (send && GuiThread::Current().Focus() == send) {
            if (message.message == WM_KEYDOWN && send->IsWindowEnabled()) OnSend();
            return TRUE;
        }
    }
    return SuggestionPage::PreTranslateMessage(message);
}

void CSuggestionDlg::OnSend() {
    Control* box = GetDlgItem(ids::kSuggestionText);
    Control* send = GetDlgItem(ids::kSend);
    std::wstring text = box ? box->GetWindowText() : std::wstring();
    const bool persian = Persian();
    if (text.empty()) {
        AppMessageBox(LoadString(persian ? ids::kStrEmptyPersian : ids::kStrEmptyEnglish));
        return;
    }
    if (send) send->EnableWindow(false);
    int result = 0;
    // The network start's own failure, shown in place of the transport's
    // description, which would tell of an earlier send.
    std::optional<std::wstring> startFailure;
    try {
        NetworkSession session(services_.hostName);
        text += L"\r\n---\r\n";
        if (!services_.mailer) throw std::logic_error("the program has no mail transport");
        result = services_.mailer->SendMail(text);
    } catch (const std::exception& e) {
        AppMessageBox(L"Error: " + kel::text::Utf8ToWide(e.what()));
        if (send) send->EnableWindow(true);
    } catch (const NetworkSession::StartFailure& failure) {
        AppMessageBox(L"unknown error...");
        if (send) send->EnableWindow(true);
        startFailure = failure.description;
    } catch (...) {
        AppMessageBox(L"unknown error...");
        if (send) send->EnableWindow(true);
    }
    if (send) send->EnableWindow(true);
    if (result == 1) {
        AppMessageBox(LoadString(persian ? ids::kStrSentPersian : ids::kStrSentEnglish));
        return;
    }
    std::wstring description;
    if (startFailure) {
        description = *startFailure;
    } else if (services_.mailer) {
        services_.mailer->GetLastErr();
        description = services_.mailer->GetLastErrDesc().value_or(L"");
    }
    AppMessageBox(L"Error: " + description);
}

} // namespace ormandel
