#pragma once
// What the MBROLA program is: "MBROLA 3.3". The release comes from the
// package that installed the program when the system's package manager
// knows it (the program's own banner has not followed its releases), else
// from the banner.
#include <string>

namespace kel::mbrola {

std::string ProgramVersion(const std::string& program);

} // namespace kel::mbrola
