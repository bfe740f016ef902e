#pragma once
// What a registered voice speaks through, as --list-voices shows it: for a
// diphone voice, what libmbrola answers when it opens the voice's database
// ("MBROLA 3.3, ir1", or "formant fallback" when the MBROLA program or its
// database is not installed).
#include <string>

#include "engines/settings/voice_table.h"

namespace speak {

// libFolder: the engine's folder (ending in '/'), where libmbrola.so lies.
std::string VoiceBackEnd(const std::wstring& libFolder, const kel::voices::VoiceFolder& voice);

} // namespace speak
