#pragma once
// The address of the update feed, set at build time.
namespace ormandel {

#ifndef ORMANDEL_UPDATE_FEED
#define ORMANDEL_UPDATE_FEED "https://updates.example.invalid/updates/kelmorosparklecast.xml"
#endif
inline constexpr const char* kUpdateFeedUrl = ORMANDEL_UPDATE_FEED;

} // namespace ormandel
