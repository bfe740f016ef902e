#include "dravik/stages/prosody/output/mbrola_lines.h"

namespace nsDSP {

std::string FlatLine(std::string_view name, int duration, int pitch) {
    std::string line(name);
    line += ' ' + std::to_string(duration) + " 1 " + std::to_string(pitch) + " 100 " + std::to_string(pitch) + " \r\n";
    return line;
}

std::string PitchLine(std::string_view name, int duration, int p1, int p2, int p3, int flatPitch) {
    if (p1 <= 0) return FlatLine(name, duration, flatPitch);
    std::string line(name);
    line += ' ' + std::to_string(duration) + " 15 " + std::to_string(p1);
    if (p2 > 0) {
        line += " 50 " + std::to_string(p2);
        if (p3 > 0) line += " 85 " + std::to_string(p3);
    }
    return line + " \r\n";
}

} // namespace nsDSP
