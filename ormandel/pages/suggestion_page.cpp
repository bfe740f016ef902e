#include "ormandel/pages/suggestion_page.h"

#include <exception>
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

// One send, on whichever thread runs it: the network start, the transport,
// and the transport's description of a failure, asked for on the same thread.
CSuggestionDlg::SendOutcome SendSuggestion(Mailer* mailer, const HostNameReader& hostName, const std::wstring& text,
                                           bool persian) {
    using Thrown = CSuggestionDlg::SendOutcome::Thrown;
    CSuggestionDlg::SendOutcome outcome;
    try {
        NetworkSession session(hostName);
        if (!mailer) throw std::logic_error("the program has no mail transport");
        outcome.result = mailer->SendMail(text);
    } catch (const std::exception& e) {
        outcome.thrown = Thrown::Standard;
        outcome.what = e.what();
    } catch (const NetworkSession::StartFailure& failure) {
        outcome.thrown = Thrown::NetworkStart;
        // Told in place of the transport's description, which would tell of
        // an earlier send.
        outcome.startFailure = persian ? failure.descriptionPersian : failure.description;
    } catch (...) {
        outcome.thrown = Thrown::Other;
    }
    if (outcome.result != 1 && outcome.thrown != Thrown::NetworkStart && mailer) {
        mailer->GetLastErr();
        outcome.description = mailer->GetLastErrDesc().value_or(L"");
    }
    return outcome;
}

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
    if (sending_) return;
    if (send) send->EnableWindow(false);
    sending_ = true;
    text += L"\r\n---\r\n";
    if (services_.mailer) services_.mailer->SetLanguage(Settings().languageId);
    if (!services_.poster) {
        Sent(SendSuggestion(services_.mailer, services_.hostName, text, persian));
        return;
    }
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread([this, text, persian, alive = std::weak_ptr<int>(alive_), mailer = services_.mailer,
                           hostName = services_.hostName, poster = services_.poster] {
        SendOutcome outcome = SendSuggestion(mailer, hostName, text, persian);
        poster->Post([this, alive, outcome] {
            if (alive.lock()) Sent(outcome);
        });
    });
}

void CSuggestionDlg::Sent(const SendOutcome& outcome) {
    if (worker_.joinable()) worker_.join(); // it has posted this and ended
    sending_ = false;
    const bool persian = Persian();
    const std::wstring error = persian ? LoadString(ids::kStrErrorPersian) : L"Error: ";
    const std::wstring unknown = persian ? LoadString(ids::kStrUnknownErrorPersian) : L"unknown error...";
    const UINT type = persian ? MB_OK | MB_RTLREADING : MB_OK;
    // Send is back before any message, so the focus returns to it after one.
    if (Control* send = GetDlgItem(ids::kSend)) send->EnableWindow(true);
    if (outcome.thrown == SendOutcome::Thrown::Standard)
        AppMessageBox(error + kel::text::Utf8ToWide(outcome.what), type);
    else if (outcome.thrown != SendOutcome::Thrown::None)
        AppMessageBox(unknown, type);
    if (outcome.result == 1) {
        AppMessageBox(LoadString(persian ? ids::kStrSentPersian : ids::kStrSentEnglish), type);
        return;
    }
    AppMessageBox(
        error + (outcome.thrown == SendOutcome::Thrown::NetworkStart ? outcome.startFailure : outcome.description),
        type);
}

void CSuggestionDlg::StopSending() {
    alive_ = std::make_shared<int>(0);
    if (!worker_.joinable()) return;
    if (services_.mailer) services_.mailer->Abort();
    worker_.join();
    sending_ = false;
}

BOOL CSuggestionDlg::DestroyWindow() {
    StopSending();
    return SuggestionPage::DestroyWindow();
}

CSuggestionDlg::~CSuggestionDlg() { StopSending(); }

} // namespace ormandel
