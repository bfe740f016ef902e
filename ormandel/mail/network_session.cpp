#include "ormandel/mail/network_session.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "platform/text/format.h"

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
        throw StartFailure {
            kel::text::Format(L"The network could not be started: the host name cannot be read ({}).", reason),
            // the same in Persian
            kel::text::Format(
                L"\u0634\u0628\u06A9\u0647 \u0622\u063A\u0627\u0632 \u0646\u0634\u062F: \u0646\u0627\u0645 "
                L"\u0645\u06CC\u0632\u0628\u0627\u0646 \u062E\u0648\u0627\u0646\u062F\u0647 \u0646\u0634\u062F ({}).",
                reason)};
    }
}

} // namespace ormandel
