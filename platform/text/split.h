#pragma once
// A line cut into its fields at a separator, as std::getline reads them: an
// empty text has no fields and a separator at the end starts none.
#include <sstream>
#include <string>
#include <vector>

namespace kel::text {

inline std::vector<std::string> Split(const std::string& line, char at) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, at);) parts.push_back(part);
    return parts;
}

} // namespace kel::text
