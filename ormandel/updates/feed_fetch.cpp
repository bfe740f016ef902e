#include "ormandel/updates/feed_fetch.h"

#include <curl/curl.h>

#include "ormandel/net/curl_global.h"
#include "ormandel/updates/program_version.h"

namespace ormandel {
namespace {

struct Download {
    std::string body;
    bool tooLarge = false;
};

size_t Receive(char* data, size_t size, size_t count, void* context) {
    auto* download = static_cast<Download*>(context);
    const size_t n = size * count;
    if (download->body.size() + n > kMaxFeedBytes) {
        download->tooLarge = true;
        return 0; // libcurl stops with a write error
    }
    download->body.append(data, n);
    return n;
}

int Progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(context)->load() ? 1 : 0;
}

struct Easy {
    CURL* curl = curl_easy_init();
    ~Easy() {
        if (curl) curl_easy_cleanup(curl);
    }
};

} // namespace

FetchResult FetchFeed(const std::string& url, const FetchTimes& times, const std::atomic<bool>& cancel) {
    FetchResult result;
    StartCurl();
    Easy easy;
    if (!easy.curl) {
        result.failure = FetchFailure::Transfer;
        result.detail = "libcurl could not be started";
        return result;
    }
    CURL* curl = easy.curl;
    Download download;
    const std::string agent = std::string("Ormandel/") + kProgramVersion;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A feed asked for over HTTPS is never taken from a plain address.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, url.rfind("https://", 0) == 0 ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, times.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, times.totalMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancel));
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    switch (code) {
    case CURLE_OK:
        if (result.status >= 400) {
            result.failure = FetchFailure::Http;
            return result;
        }
        result.body = std::move(download.body);
        return result;
    case CURLE_OPERATION_TIMEDOUT: result.failure = FetchFailure::Timeout; break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: result.failure = FetchFailure::Connect; break;
    case CURLE_ABORTED_BY_CALLBACK: result.failure = FetchFailure::Cancelled; break;
    default:
        if (download.tooLarge) {
            result.failure = FetchFailure::TooLarge;
            result.detail = "the feed is larger than 1 MB";
            return result;
        }
        result.failure = FetchFailure::Transfer;
        break;
    }
    result.detail = curl_easy_strerror(code);
    return result;
}

} // namespace ormandel
