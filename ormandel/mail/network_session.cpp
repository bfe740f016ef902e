#include "ormandel/mail/network_session.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "platform/text/utf.h"

namespace ormandel {

bool ReadHostName(std::string& name) {
    char buffer[256] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0) return false;
    name = buffer;
    return true;
}

NetworkSession::NetworkSession(const HostNameReader& reader) {
    errno = 0;
    if (!reader || !reader(hostName_) || hostName_.empty()) {
        std::string reason = errno ? std::strerror(errno) : "no name";
        throw StartFailure {L"The network could not be started: the host name cannot be read (" +
                            kel::text::Utf8ToWide(reason) + L")."};
    }
}

} // namespace ormandel
