#pragma once
// What sends a suggestion: the whole text as one message.
#include <optional>
#include <string>

namespace ormandel {

class Mailer {
public:
    virtual ~Mailer() = default;
    // 1 when the message was sent; any other value is a failure.
    virtual int SendMail(const std::wstring& text) = 0;
    // The last failure's code.
    virtual int GetLastErr() = 0;
    // The last failure, in words for the user; none when there is none.
    virtual std::optional<std::wstring> GetLastErrDesc() = 0;
};

} // namespace ormandel
