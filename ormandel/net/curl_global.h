#pragma once
// libcurl's process-wide start, done once before the first transfer on any
// thread.
namespace ormandel {

void StartCurl();

} // namespace ormandel
