#pragma once
// Text whose encoding its byte-order mark names: a text file saved by an
// editor in UTF-16 starts with one, and a UTF-8 file may.
#include <string>
#include <string_view>

namespace kel::text {

// The text of bytes in the encoding their mark names (UTF-8, UTF-16LE or
// UTF-16BE), UTF-8 when they have none; the mark itself is no text.
std::wstring MarkedTextToWide(std::string_view bytes);

} // namespace kel::text
