#include "ormandel/mail/mail_config.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/format.h"
#include "platform/text/utf.h"

namespace ormandel {
namespace {

constexpr size_t kMaxFileSize = 16 * 1024;

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// An address the envelope and the headers can carry as it stands: one "@"
// between a local part and a domain, printable ASCII, nothing a header or
// an SMTP command would read as syntax.
bool IsPlainAddress(const std::string& address) {
    if (address.empty() || address.size() > 254) return false;
    size_t at = address.find('@');
    if (at == 0 || at == std::string::npos || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string::npos)
        return false;
    for (char c : address)
        if (c <= ' ' || c > '~' || std::strchr("<>()[]\\,;:\"", c)) return false;
    return true;
}

// The host part of "scheme://host[:port][/path]"; IPv6 in brackets.
std::string HostOf(const std::string& server) {
    size_t start = server.find("://");
    if (start == std::string::npos) return {};
    std::string rest = server.substr(start + 3);
    if (!rest.empty() && rest[0] == '[') {
        size_t close = rest.find(']');
        return close == std::string::npos ? std::string() : rest.substr(1, close - 1);
    }
    return rest.substr(0, rest.find_first_of(":/"));
}

std::wstring Wide(const std::string& text) { return kel::text::Utf8ToWide(text); }

// A problem in both languages: patterns with "{}" for the same values.
template <typename... Values>
MailConfigRead Problem(MailConfigStatus status, const wchar_t* english, const wchar_t* persian,
                       const Values&... values) {
    MailConfigRead read;
    read.status = status;
    read.problem = kel::text::Format(english, values...);
    read.problemPersian = kel::text::Format(persian, values...);
    return read;
}

} // namespace

std::string MailConfigPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/') return std::string(config) + "/Kelmoro/suggestions.conf";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.config/Kelmoro/suggestions.conf";
    return {};
}

bool IsLoopbackServer(const std::string& server) {
    std::string host = HostOf(server);
    if (host == "localhost" || host == "::1") return true;
    in_addr address {};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

MailConfigRead ReadMailConfig(const std::string& path) {
    const std::wstring name = Wide(path);
    if (path.empty())
        return Problem(
            MailConfigStatus::Missing, L"Sending suggestions is not set up: there is no home folder.",
            // the same in Persian
            L"\u0627\u0631\u0633\u0627\u0644 \u067E\u06CC\u0634\u0646\u0647\u0627\u062F \u062A\u0646\u0638\u06CC\u0645 "
            L"\u0646\u0634\u062F\u0647 \u0627\u0633\u062A: \u067E\u0648\u0634\u0647 \u062E\u0627\u0646\u06AF\u06CC "
            L"\u0648\u062C\u0648\u062F \u0646\u062F\u0627\u0631\u062F.");
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return Problem(MailConfigStatus::Missing, L"Sending suggestions is not set up: {} does not exist.",
                           L"\u0627\u0631\u0633\u0627\u0644 \u067E\u06CC\u0634\u0646\u0647\u0627\u062F "
                           L"\u062A\u0646\u0638\u06CC\u0645 \u0646\u0634\u062F\u0647 \u0627\u0633\u062A: "
                           L"\u0641\u0627\u06CC\u0644 {} \u0648\u062C\u0648\u062F \u0646\u062F\u0627\u0631\u062F.",
                           name);
        return Problem(MailConfigStatus::Unsafe, L"{} cannot be opened: {}.",
                       L"\u0641\u0627\u06CC\u0644 {} \u0628\u0627\u0632 \u0646\u0634\u062F: {}.", name,
                       Wide(std::strerror(errno)));
    }
    struct stat info {};
    std::string bytes;
    bool safe = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
                (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    if (safe && static_cast<size_t>(info.st_size) <= kMaxFileSize) {
        bytes.resize(static_cast<size_t>(info.st_size));
        ssize_t got = read(fd, bytes.data(), bytes.size());
        bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
    }
    close(fd);
    if (!safe)
        return Problem(
            MailConfigStatus::Unsafe,
            L"{} must be a file of your own that no other user can read (mode 0600); nothing is sent "
            L"until it is.",
            L"\u0641\u0627\u06CC\u0644 {} \u0628\u0627\u06CC\u062F \u0641\u0627\u06CC\u0644 \u062E\u0648\u062F "
            L"\u0634\u0645\u0627 \u0628\u0627\u0634\u062F \u06A9\u0647 \u0647\u06CC\u0686 "
            L"\u06A9\u0627\u0631\u0628\u0631 \u062F\u06CC\u06AF\u0631\u06CC \u0646\u062A\u0648\u0627\u0646\u062F "
            L"\u0622\u0646 \u0631\u0627 \u0628\u062E\u0648\u0627\u0646\u062F (\u062D\u0627\u0644\u062A 0600)\u061B "
            L"\u062A\u0627 \u0622\u0646 \u0632\u0645\u0627\u0646 \u0686\u06CC\u0632\u06CC "
            L"\u0641\u0631\u0633\u062A\u0627\u062F\u0647 \u0646\u0645\u06CC\u200C\u0634\u0648\u062F.",
            name);
    if (static_cast<size_t>(info.st_size) > kMaxFileSize)
        return Problem(MailConfigStatus::Malformed, L"{} is too long.",
                       L"\u0641\u0627\u06CC\u0644 {} \u0628\u06CC\u0634 \u0627\u0632 "
                       L"\u0627\u0646\u062F\u0627\u0632\u0647 \u0628\u0644\u0646\u062F \u0627\u0633\u062A.",
                       name);

    std::map<std::string, std::string> values;
    size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart <= bytes.size()) {
        size_t end = bytes.find('\n', lineStart);
        std::string line = Trim(
            bytes.substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart));
        ++lineNumber;
        lineStart = end == std::string::npos ? bytes.size() + 1 : end + 1;
        if (line.empty() || line[0] == '#') continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            return Problem(MailConfigStatus::Malformed, L"{}, line {}: a line must read \"key = value\".",
                           L"\u0641\u0627\u06CC\u0644 {}\u060C \u0633\u0637\u0631 {}: \u0647\u0631 \u0633\u0637\u0631 "
                           L"\u0628\u0627\u06CC\u062F \u0628\u0647 \u0634\u06A9\u0644 \u00ABkey = value\u00BB "
                           L"\u0628\u0627\u0634\u062F.",
                           name, lineNumber);
        std::string key = Trim(line.substr(0, equals));
        if (key != "server" && key != "user" && key != "password" && key != "from" && key != "to")
            return Problem(MailConfigStatus::Malformed,
                           L"{}, line {}: the key is none of server, user, password, from and to.",
                           L"\u0641\u0627\u06CC\u0644 {}\u060C \u0633\u0637\u0631 {}: \u06A9\u0644\u06CC\u062F "
                           L"\u0647\u06CC\u0686\u200C\u06CC\u06A9 \u0627\u0632 server\u060C user\u060C password\u060C "
                           L"from \u0648 to \u0646\u06CC\u0633\u062A.",
                           name, lineNumber);
        values[key] = Trim(line.substr(equals + 1));
    }

    MailConfigRead read;
    MailConfig& c = read.config;
    c.server = values["server"];
    c.user = values["user"];
    c.password = values["password"];
    c.sender = values["from"];
    c.recipient = values["to"];
    bool tls = c.server.rfind("smtps://", 0) == 0;
    bool plain = c.server.rfind("smtp://", 0) == 0;
    if ((!tls && !plain) || HostOf(c.server).empty() || c.server.find('@') != std::string::npos ||
        c.server.find_first_of(" \t") != std::string::npos)
        return Problem(
            MailConfigStatus::Malformed, L"{}: \"server\" must be smtps://host[:port] or smtp://host[:port].",
            L"\u0641\u0627\u06CC\u0644 {}: \u0645\u0642\u062F\u0627\u0631 \u00ABserver\u00BB \u0628\u0627\u06CC\u062F "
            L"smtps://host[:port] \u06CC\u0627 smtp://host[:port] \u0628\u0627\u0634\u062F.",
            name);
    if (!IsPlainAddress(c.sender) || !IsPlainAddress(c.recipient))
        return Problem(MailConfigStatus::Malformed, L"{}: \"from\" and \"to\" must each hold one mail address.",
                       L"\u0641\u0627\u06CC\u0644 {}: \u00ABfrom\u00BB \u0648 \u00ABto\u00BB \u0647\u0631 "
                       L"\u06A9\u062F\u0627\u0645 \u0628\u0627\u06CC\u062F \u06CC\u06A9 \u0646\u0634\u0627\u0646\u06CC "
                       L"\u0627\u06CC\u0645\u06CC\u0644 \u0628\u0627\u0634\u0646\u062F.",
                       name);
    if (c.user.empty() != c.password.empty())
        return Problem(MailConfigStatus::Malformed, L"{}: \"user\" and \"password\" go together.",
                       L"\u0641\u0627\u06CC\u0644 {}: \u00ABuser\u00BB \u0648 \u00ABpassword\u00BB \u0628\u0627 "
                       L"\u0647\u0645 \u0645\u06CC\u200C\u0622\u06CC\u0646\u062F.",
                       name);
    read.status = MailConfigStatus::Ok;
    return read;
}

std::wstring SuggestionAddress(const std::string& path) {
    MailConfigRead read = ReadMailConfig(path);
    return read.status == MailConfigStatus::Ok ? Wide(read.config.recipient) : kPlaceholderAddress;
}

} // namespace ormandel
