#pragma once
// The voices an installation lists in voices.ini, for a file that lists none.
#include "engines/settings/ini.h"

namespace ormandel {

// Without a file, writes the installation's default voices.ini (its folder
// created for this user alone); with a file that has no voice section, adds
// the default voice sections and keeps everything else. True when the file
// now names the voices.
bool AddDefaultVoices(CIni& ini);

} // namespace ormandel
