#pragma once
// A RIFF WAV file of PCM samples in the format the engine answered.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sapi/sapi_types.h"

namespace speak {

// False when the file cannot be written; the reason in error.
bool WriteWave(const std::string& path, const WAVEFORMATEX& format, const std::vector<uint8_t>& data,
               std::string& error);

} // namespace speak
