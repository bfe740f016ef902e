#pragma once
// The mail transport of the suggestion page: SMTP through libcurl, off until
// the user's mail configuration (mail_config.h) says where to send. It reads
// the configuration at every send, so setting it up needs no restart. A
// failure is described in the interface's language and never with account
// data; libcurl's own words for it go to standard error only.
#include <atomic>
#include <string>

#include "ormandel/mail/mailer.h"
#include "platform/win/language_ids.h"

namespace ormandel {

class SmtpMailer : public Mailer {
public:
    // The failures GetLastErr answers.
    enum Error {
        kNone = 0,
        kNotSetUp = 1,    // no configuration file
        kUnsafeSetUp = 2, // the file is not the user's own, or others may read it
        kBadSetUp = 3,    // the file does not say what it must
        kTooLong = 4,     // the text is longer than 64 KB
        kTransport = 5,   // the server could not be reached or refused the message
    };

    explicit SmtpMailer(std::string configPath);

    int SendMail(const std::wstring& text) override;
    int GetLastErr() override { return error_; }
    std::optional<std::wstring> GetLastErrDesc() override;
    void SetLanguage(int languageId) override { persian_ = languageId == kel::win::kLanguagePersian; }
    void Abort() override { aborted_ = true; }

private:
    int Fail(Error error, std::wstring description);

    std::string configPath_;
    Error error_ = kNone;
    std::wstring description_;
    std::atomic<bool> persian_ {false};
    std::atomic<bool> aborted_ {false};
};

} // namespace ormandel
