#include "ormandel/mail/smtp_mailer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "ormandel/mail/mail_config.h"
#include "ormandel/mail/mail_failure.h"
#include "ormandel/mail/smtp_message.h"
#include "ormandel/net/curl_global.h"
#include "platform/text/format.h"

namespace ormandel {
namespace {

struct Upload {
    const std::string& bytes;
    size_t sent = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* context) {
    auto* upload = static_cast<Upload*>(context);
    size_t n = std::min(size * count, upload->bytes.size() - upload->sent);
    std::memcpy(buffer, upload->bytes.data() + upload->sent, n);
    upload->sent += n;
    return n;
}

int Progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(context)->load() ? 1 : 0;
}

struct EasyHandle {
    CURL* curl = curl_easy_init();
    curl_slist* recipients = nullptr;
    ~EasyHandle() {
        curl_slist_free_all(recipients);
        if (curl) curl_easy_cleanup(curl);
    }
};

} // namespace

SmtpMailer::SmtpMailer(std::string configPath) : configPath_(std::move(configPath)) {}

int SmtpMailer::Fail(Error error, std::wstring description) {
    error_ = error;
    description_ = std::move(description);
    return 0;
}

std::optional<std::wstring> SmtpMailer::GetLastErrDesc() {
    if (error_ == kNone) return std::nullopt;
    return description_;
}

int SmtpMailer::SendMail(const std::wstring& text) {
    const bool persian = persian_;
    if (aborted_)
        return Fail(kTransport,
                    persian ? L"\u067E\u06CC\u0634\u0646\u0647\u0627\u062F \u0641\u0631\u0633\u062A\u0627\u062F\u0647 "
                              L"\u0646\u0634\u062F: \u0628\u0631\u0646\u0627\u0645\u0647 \u062F\u0631 "
                              L"\u062D\u0627\u0644 \u0628\u0633\u062A\u0647 \u0634\u062F\u0646 \u0627\u0633\u062A."
                            : L"The suggestion was not sent: the program is ending.");
    MailConfigRead read = ReadMailConfig(configPath_);
    const std::wstring& problem = persian ? read.problemPersian : read.problem;
    switch (read.status) {
    case MailConfigStatus::Ok: break;
    case MailConfigStatus::Missing: return Fail(kNotSetUp, problem);
    case MailConfigStatus::Unsafe: return Fail(kUnsafeSetUp, problem);
    case MailConfigStatus::Malformed: return Fail(kBadSetUp, problem);
    }
    const MailConfig& config = read.config;
    std::optional<std::string> body = SuggestionBody(text);
    if (!body)
        return Fail(kTooLong, persian ? L"\u067E\u06CC\u0634\u0646\u0647\u0627\u062F \u0628\u06CC\u0634 \u0627\u0632 "
                                        L"64 \u06A9\u06CC\u0644\u0648\u0628\u0627\u06CC\u062A \u0627\u0633\u062A."
                                      : L"The suggestion is longer than 64 KB.");
    const std::string message = SuggestionMessage(config.sender, config.recipient, *body, std::time(nullptr));

    StartCurl();
    EasyHandle easy;
    if (!easy.curl)
        return Fail(kTransport, persian ? L"\u0627\u0631\u0633\u0627\u0644 \u0646\u0627\u0645\u0647 "
                                          L"\u0622\u063A\u0627\u0632 \u0646\u0634\u062F."
                                        : L"The mail transport could not be started.");
    CURL* curl = easy.curl;
    const std::string from = "<" + config.sender + ">";
    easy.recipients = curl_slist_append(nullptr, ("<" + config.recipient + ">").c_str());
    Upload upload {message};
    curl_easy_setopt(curl, CURLOPT_URL, config.server.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Plain SMTP only where nothing leaves the machine.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, IsLoopbackServer(config.server) ? CURLUSESSL_NONE : CURLUSESSL_ALL);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!config.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, config.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, config.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, easy.recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &aborted_);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        error_ = kNone;
        description_.clear();
        return 1;
    }
    // The reason in the user's words; libcurl's own text for the code goes
    // to standard error (its error buffer may quote the server, and so is
    // left out).
    long response = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    LogMailFailure(code, response);
    const std::wstring reason = MailFailureReason(code, response, persian);
    std::wstring description = persian ? L"\u067E\u06CC\u0634\u0646\u0647\u0627\u062F "
                                         L"\u0641\u0631\u0633\u062A\u0627\u062F\u0647 \u0646\u0634\u062F: " +
                                             reason
                                       : L"The suggestion could not be mailed: " + reason;
    if (response > 0)
        description += kel::text::Format(persian ? L" (\u0633\u0631\u0648\u0631 \u0628\u0627 \u06A9\u062F {} "
                                                   L"\u067E\u0627\u0633\u062E \u062F\u0627\u062F)"
                                                 : L" (the server answered {})",
                                         response);
    return Fail(kTransport, description + L".");
}

} // namespace ormandel
