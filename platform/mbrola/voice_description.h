#pragma once
// A voice description: what the library runs for a voice, so a voice's files
// say it and the library knows no installed file by name.
//
//   kelmoro-mbrola-voice 1
//   program /usr/bin/mbrola         # optional; KELMORO_MBROLA overrides it
//   database /usr/share/mbrola/ir1/ir1
//   pitch_ratio 1.7                 # optional, multiplies every pitch
//   output_rate 18400               # optional, the program's -l
//   fallback feru.formant           # optional, a formant voice database
//
// Relative paths are taken from the description's folder. '#' starts a
// comment. The formant database named as fallback speaks when the program or
// the database is missing, or KELMORO_NO_NONFREE=1.
#include <optional>
#include <string>

namespace kel::mbrola {

struct VoiceDescription {
    std::string program;
    std::string database;
    double pitchRatio = 1;
    int outputRate = 0;
    std::string fallback;

    static constexpr const char* kMagic = "kelmoro-mbrola-voice";

    // None when malformed, with the line, the key, its value and what it may
    // be in error ("line 3: pitch_ratio abc: pitch_ratio is a number ...").
    static std::optional<VoiceDescription> Parse(const std::string& text, const std::string& folder,
                                                 std::string& error);
};

} // namespace kel::mbrola
