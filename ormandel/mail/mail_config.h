#pragma once
// Where suggestions go: a file of the user's own, outside the program, that
// names the mail server, the account, the sender and the recipient. Sending
// stays off while there is none, and while anyone but its owner can read it.
//
//   # ~/.config/Kelmoro/suggestions.conf, mode 0600
//   server = smtps://mail.example.invalid:465
//   user = someone
//   password = ...
//   from = someone@example.invalid
//   to = suggestions@example.invalid
//
// "smtps://" speaks TLS from the start; "smtp://" must be raised to TLS with
// STARTTLS, except to a loopback address, where plain SMTP is allowed.
#include <string>

namespace ormandel {

struct MailConfig {
    std::string server;
    std::string user; // may be empty with the password: no login
    std::string password;
    std::string sender;
    std::string recipient;
};

enum class MailConfigStatus { Ok, Missing, Unsafe, Malformed };

struct MailConfigRead {
    MailConfigStatus status = MailConfigStatus::Missing;
    MailConfig config;
    std::wstring problem; // why it cannot be used, in words for the user
    std::wstring problemPersian;
};

// $XDG_CONFIG_HOME/Kelmoro/suggestions.conf, else
// ~/.config/Kelmoro/suggestions.conf; empty when there is no home.
std::string MailConfigPath();

// Reads the file: only a regular file (not a link) that the user running the
// program owns and that neither group nor others may read or write.
MailConfigRead ReadMailConfig(const std::string& path);

// The address suggestions are mailed to: the recipient of a usable file, else
// a placeholder that reaches nobody.
std::wstring SuggestionAddress(const std::string& path);
constexpr const wchar_t* kPlaceholderAddress = L"suggestions@example.invalid";

// The server names a loopback host: 127.0.0.0/8, [::1] or localhost.
bool IsLoopbackServer(const std::string& server);

} // namespace ormandel
