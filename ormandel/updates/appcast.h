#pragma once
// The update feed: an RSS "appcast" whose items each offer one version, with
// a link to its release notes and an enclosure to download.
//
//   <rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
//    <channel>
//     <item>
//      <title>Kelmoro 3.1</title>
//      <sparkle:releaseNotesLink>https://.../3.1.html</sparkle:releaseNotesLink>
//      <enclosure url="https://.../kelmoro-3.1.tar.gz" sparkle:version="3.1"
//                 sparkle:shortVersionString="3.1" length="123" type="application/octet-stream"/>
//     </item>
//    </channel>
//   </rss>
//
// The version may also be an element of the item (sparkle:version). Items
// for another system (sparkle:os naming one that is not Linux) and items
// without a version are passed over.
#include <optional>
#include <string>
#include <string_view>

namespace ormandel {

struct AppcastItem {
    std::string version;      // compared with the program's
    std::string shownVersion; // what the user reads: the short version string, else the version
    std::string title;
    std::string notesUrl;    // empty when the item has no http(s) link
    std::string downloadUrl; // likewise
};

struct AppcastRead {
    bool valid = false;
    std::string error;                 // why the feed is not valid
    std::optional<AppcastItem> newest; // none when it offers nothing
};

AppcastRead ReadAppcast(std::string_view xml);

// Versions compared as the appcast's readers compare them: runs of digits as
// numbers, runs of letters as text, a version with a further number newer
// ("3.0.1" after "3.0") and one with further letters older ("3.0b1" before
// "3.0"). Negative, zero or positive as a is older, the same or newer.
int CompareVersions(std::string_view a, std::string_view b);

} // namespace ormandel
