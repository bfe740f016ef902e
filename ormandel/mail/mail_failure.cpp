#include "ormandel/mail/mail_failure.h"

#include <curl/curl.h>

#include <cstdio>

namespace ormandel {
namespace {

struct Reason {
    const wchar_t* english;
    const wchar_t* persian;
};

// "The mail server refused the message."
constexpr Reason kRefused {L"the mail server refused the message",
                           L"\u0633\u0631\u0648\u0631 \u0646\u0627\u0645\u0647 \u067E\u06CC\u0627\u0645 \u0631\u0627 "
                           L"\u0646\u067E\u0630\u06CC\u0631\u0641\u062A"};

Reason ReasonOf(CURLcode code, long response) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        // "The mail server's name was not found"
        return {L"the mail server's name was not found",
                L"\u0646\u0627\u0645 \u0633\u0631\u0648\u0631 \u0646\u0627\u0645\u0647 \u067E\u06CC\u062F\u0627 "
                L"\u0646\u0634\u062F"};
    case CURLE_COULDNT_CONNECT:
        // "No connection to the mail server could be made"
        return {L"no connection to the mail server could be made",
                L"\u0627\u062A\u0635\u0627\u0644 \u0628\u0647 \u0633\u0631\u0648\u0631 \u0646\u0627\u0645\u0647 "
                L"\u0628\u0631\u0642\u0631\u0627\u0631 \u0646\u0634\u062F"};
    case CURLE_OPERATION_TIMEDOUT:
        // "The mail server did not answer in time"
        return {L"the mail server did not answer in time",
                L"\u0633\u0631\u0648\u0631 \u0646\u0627\u0645\u0647 \u0628\u0647 \u0645\u0648\u0642\u0639 "
                L"\u067E\u0627\u0633\u062E \u0646\u062F\u0627\u062F"};
    case CURLE_LOGIN_DENIED:
        // "The mail server refused the user name or password"
        return {L"the mail server refused the user name or password",
                L"\u0633\u0631\u0648\u0631 \u0646\u0627\u0645\u0647 \u0646\u0627\u0645 "
                L"\u06A9\u0627\u0631\u0628\u0631\u06CC "
                L"\u06CC\u0627 \u06AF\u0630\u0631\u0648\u0627\u0698\u0647 \u0631\u0627 "
                L"\u0646\u067E\u0630\u06CC\u0631\u0641\u062A"};
    case CURLE_USE_SSL_FAILED:
        // "The mail server offers no encrypted connection"
        return {
            L"the mail server offers no encrypted connection",
            L"\u0633\u0631\u0648\u0631 \u0646\u0627\u0645\u0647 \u0627\u062A\u0635\u0627\u0644 "
            L"\u0631\u0645\u0632\u06AF\u0630\u0627\u0631\u06CC\u200C\u0634\u062F\u0647 \u0646\u062F\u0627\u0631\u062F"};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        // "No secure connection to the mail server could be made (its
        // certificate or its encryption)"
        return {L"no secure connection to the mail server could be made (its certificate or its encryption)",
                L"\u0627\u062A\u0635\u0627\u0644 \u0627\u0645\u0646 \u0628\u0627 \u0633\u0631\u0648\u0631 "
                L"\u0646\u0627\u0645\u0647 \u0628\u0631\u0642\u0631\u0627\u0631 \u0646\u0634\u062F "
                L"(\u06AF\u0648\u0627\u0647\u06CC \u06CC\u0627 \u0631\u0645\u0632\u06AF\u0630\u0627\u0631\u06CC "
                L"\u0622\u0646)"};
    default: break;
    }
    // A reply that refuses (4xx, 5xx) is the server's word on the message.
    if (response >= 400) return kRefused;
    switch (code) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        // "The connection to the mail server broke off"
        return {L"the connection to the mail server broke off",
                L"\u0627\u062A\u0635\u0627\u0644 \u0628\u0627 \u0633\u0631\u0648\u0631 \u0646\u0627\u0645\u0647 "
                L"\u0642\u0637\u0639 \u0634\u062F"};
    case CURLE_UPLOAD_FAILED: return kRefused;
    default:
        // "A network error"
        return {L"a network error", L"\u062E\u0637\u0627\u06CC \u0634\u0628\u06A9\u0647"};
    }
}

} // namespace

std::wstring MailFailureReason(int code, long response, bool persian) {
    const Reason reason = ReasonOf(static_cast<CURLcode>(code), response);
    return persian ? reason.persian : reason.english;
}

void LogMailFailure(int code, long response) {
    std::fprintf(stderr, "ormandel: the suggestion was not mailed: %s (reply %ld)\n",
                 curl_easy_strerror(static_cast<CURLcode>(code)), response);
}

} // namespace ormandel
