#pragma once
// The lines of a dictionary file as a user's editor may have saved it. The
// settings program writes UTF-16LE with a byte-order mark and CR LF; a Linux
// editor writes UTF-8, and others UTF-16BE or UTF-16 without a mark, with LF,
// CR LF or CR alone. Each is read; a line whose bytes are not text of the
// file's encoding is kept as unreadable, with its number, so the reader can
// name it instead of reading something else or stopping there.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace LexiconService {

enum class DictionaryEncoding { Utf16Le, Utf16Be, Utf8 };

struct DictionaryLine {
    size_t number = 0; // from 1
    std::wstring text; // without its line end
    bool readable = true;
};

struct DictionaryText {
    DictionaryEncoding encoding = DictionaryEncoding::Utf16Le;
    std::vector<DictionaryLine> lines;
};

// The encoding comes from the byte-order mark; without one, zero bytes tell
// UTF-16 (zeros in the high bytes of ASCII characters: little-endian at odd
// offsets, big-endian at even ones) from UTF-8, which has none.
DictionaryText SplitDictionaryText(std::string_view bytes);

// "UTF-16LE", "UTF-16BE", "UTF-8".
const char* EncodingName(DictionaryEncoding encoding);

} // namespace LexiconService
