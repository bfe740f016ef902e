#pragma once
// The address of the update feed: the build's (a placeholder unless the
// build is given one), or the one KELMORO_UPDATE_FEED names.
#include <cstdlib>
#include <string>

namespace ormandel {

#ifndef ORMANDEL_UPDATE_FEED
#define ORMANDEL_UPDATE_FEED "https://updates.example.invalid/updates/kelmorosparklecast.xml"
#endif
inline constexpr const char* kUpdateFeedUrl = ORMANDEL_UPDATE_FEED;

inline std::string UpdateFeedUrl() {
    const char* feed = std::getenv("KELMORO_UPDATE_FEED");
    return feed && *feed ? feed : kUpdateFeedUrl;
}

} // namespace ormandel
