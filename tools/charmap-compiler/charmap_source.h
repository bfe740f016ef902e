#pragma once
// The readable source of the character map (data/charmap/charmap.tsv) and
// its translation into the records of the binary file the library reads.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/shared/charmap/char_map_format.h"

namespace charmap {

// A line of the source that cannot be read; what() names the line.
class SourceError : public std::runtime_error {
public:
    SourceError(size_t line, const std::string& message);
    size_t Line() const { return line_; }

private:
    size_t line_;
};

// One record per listed code, in the order of the source, so a later line
// still wins when the file is read. Throws SourceError.
std::vector<Dravik::CharMap::Record> ParseSource(std::string_view utf8);

// The bytes of the binary file.
std::string Encode(const std::vector<Dravik::CharMap::Record>& records);

} // namespace charmap
