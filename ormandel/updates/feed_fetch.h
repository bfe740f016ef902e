#pragma once
// One download of the update feed over HTTP or HTTPS through libcurl, for a
// worker thread: bounded in time and size, and given up as soon as cancel
// is set.
#include <atomic>
#include <string>

namespace ormandel {

struct FetchTimes {
    long connectMs = 10000; // to reach the server
    long totalMs = 30000;   // for the whole transfer
};

enum class FetchFailure {
    None,
    Timeout,   // no answer within the time
    Connect,   // the server's name or the server could not be reached
    Http,      // the server answered with an error status
    TooLarge,  // more than a feed can be
    Transfer,  // anything else (TLS, a broken transfer, an address libcurl refuses)
    Cancelled, // the program asked to stop
};

struct FetchResult {
    FetchFailure failure = FetchFailure::None;
    long status = 0;    // the HTTP status, when there was an answer
    std::string body;   // the feed, when there is no failure
    std::string detail; // libcurl's words for a failure
};

constexpr size_t kMaxFeedBytes = 1024 * 1024;

FetchResult FetchFeed(const std::string& url, const FetchTimes& times, const std::atomic<bool>& cancel);

} // namespace ormandel
