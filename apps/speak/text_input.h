#pragma once
// The text speak is given: a file named with -f, standard input, or the
// words of the command line. Each is refused when longer than the bound
// --max-input sets, before it is taken whole.
#include <cstdint>
#include <string>
#include <vector>

namespace speak {

// The text of a file given with -f ("/dev/stdin" for standard input): false,
// with the reason in error, for a folder, a file that cannot be read, or text
// longer than maxBytes (found before it is read whole).
bool ReadTextFile(const std::string& path, std::string& text, std::string& error, uint64_t maxBytes);

// The words joined by single spaces: false, with the reason in error, when
// that is longer than maxBytes.
bool JoinTextArguments(const std::vector<std::string>& words, std::string& text, std::string& error, uint64_t maxBytes);

} // namespace speak
