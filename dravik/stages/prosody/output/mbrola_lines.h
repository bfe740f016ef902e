#pragma once
// The MBROLA phoneme lines the builders write: the phone name, its duration
// in ms and one to three pitch points (position in percent, pitch in Hz), each
// line ending in a blank and "\r\n".
#include <string>
#include <string_view>

namespace nsDSP {

// "name duration 1 pitch 100 pitch ": a flat pitch across the phone.
std::string FlatLine(std::string_view name, int duration, int pitch);
// "name duration 15 p1 [50 p2 [85 p3]] ": as many points as are above 0,
// counted from the first; the flat form at flatPitch when p1 is none.
std::string PitchLine(std::string_view name, int duration, int p1, int p2, int p3, int flatPitch);

} // namespace nsDSP
