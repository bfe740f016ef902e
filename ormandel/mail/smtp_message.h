#pragma once
// One suggestion as an Internet message: fixed headers, then the user's text
// as the body, UTF-8 with CRLF line ends. The text goes into the body alone;
// the headers come from the mail configuration. The transport dot-stuffs the
// body on the wire.
#include <ctime>
#include <optional>
#include <string>

namespace ormandel {

constexpr size_t kMaxSuggestionBytes = 64 * 1024;
inline constexpr const char* kSuggestionSubject = "Kelmoro suggestion";

// The body: UTF-8, every line end CRLF. None when it is longer than
// kMaxSuggestionBytes.
std::optional<std::string> SuggestionBody(const std::wstring& text);

// The whole message; now is the "Date" header's time.
std::string SuggestionMessage(const std::string& sender, const std::string& recipient, const std::string& body,
                              std::time_t now);

} // namespace ormandel
