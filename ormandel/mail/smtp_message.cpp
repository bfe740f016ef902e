#include "ormandel/mail/smtp_message.h"

#include <cstdio>

#include "platform/text/utf.h"

namespace ormandel {
namespace {

// RFC 5322 date in English whatever the locale: "Tue, 05 Mar 2024 09:07:01 +0000".
std::string MailDate(std::time_t now) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc {};
    gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday % 7], utc.tm_mday,
                  months[utc.tm_mon % 12], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

} // namespace

std::optional<std::string> SuggestionBody(const std::wstring& text) {
    const std::string utf8 = kel::text::WideToUtf8(text);
    std::string body;
    body.reserve(utf8.size() + utf8.size() / 16);
    for (size_t i = 0; i < utf8.size(); ++i) {
        char c = utf8[i];
        if (c == '\r') {
            body += "\r\n";
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            body += "\r\n";
        } else {
            body += c;
        }
        if (body.size() > kMaxSuggestionBytes) return std::nullopt;
    }
    return body;
}

std::string SuggestionMessage(const std::string& sender, const std::string& recipient, const std::string& body,
                              std::time_t now) {
    std::string message = "Date: " + MailDate(now) + "\r\nFrom: <" + sender + ">\r\nTo: <" + recipient +
                          ">\r\nSubject: " + kSuggestionSubject +
                          "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                          "Content-Transfer-Encoding: 8bit\r\n\r\n";
    message += body;
    if (body.size() < 2 || body.compare(body.size() - 2, 2, "\r\n") != 0) message += "\r\n";
    return message;
}

} // namespace ormandel
