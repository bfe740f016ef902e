#pragma once
// Why a mail transfer failed, said in the interface's language from
// libcurl's result and the server's last reply code. libcurl's own words are
// English; they go to standard error, never to the user.
#include <string>

namespace ormandel {

// code: the CURLcode of the transfer; response: the server's last reply code
// (0 when none came).
std::wstring MailFailureReason(int code, long response, bool persian);

// Writes libcurl's text for the code and the reply code to standard error.
void LogMailFailure(int code, long response);

} // namespace ormandel
