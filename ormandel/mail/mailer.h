#pragma once
// What sends a suggestion: the whole text as one message. A send may run on
// a thread of its own; the calls of one send come from that thread.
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
    // The language of the descriptions (1065 Persian, any other English).
    virtual void SetLanguage(int) {}
    // Ends a send on its way as soon as it can (the program is ending); it
    // fails then. Sends after it fail at once.
    virtual void Abort() {}
};

} // namespace ormandel
