#pragma once
#include <string>

namespace Dravik {

// A copy of text with every occurrence of what replaced by with, searched
// from the left and going on after each replacement. An empty what changes nothing.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with);

} // namespace Dravik
