#pragma once
// What one update check found, as the program tells the user.
#include <string>

namespace ormandel {

struct UpdateOutcome {
    enum class Kind { UpToDate, NewVersion, Failed };
    enum class Failure { None, Timeout, Connect, Http, Malformed, TooLarge, Transfer };

    Kind kind = Kind::UpToDate;
    Failure failure = Failure::None;
    long status = 0;    // the HTTP status of Failure::Http
    std::string detail; // libcurl's or the feed reader's words for a failure
    // The newest version offered, as the user reads it, with its addresses
    // (each empty when the feed gives none).
    std::string version;
    std::string notesUrl;
    std::string downloadUrl;
    // The user asked for this check ("Update Kelmoro..."); automatic checks
    // tell only of a new version.
    bool asked = false;
};

} // namespace ormandel
