#pragma once
// The network start of one send: the local host name must be readable, or
// nothing is sent. Its failure is not a standard exception, so the page
// tells it apart from the mail transport's.
#include <functional>
#include <string>

namespace ormandel {

// Fills name with the local host name; false (errno set) when it cannot.
using HostNameReader = std::function<bool(std::string& name)>;
bool ReadHostName(std::string& name);

class NetworkSession {
public:
    struct StartFailure {
        std::wstring description;
        std::wstring descriptionPersian;
    };

    // Throws StartFailure when the host name cannot be read.
    explicit NetworkSession(const HostNameReader& reader = ReadHostName);
    const std::string& HostName() const { return hostName_; }

private:
    std::string hostName_;
};

} // namespace ormandel
