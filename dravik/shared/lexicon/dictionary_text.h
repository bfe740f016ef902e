#pragma once
// The lines of a dictionary file as a user's editor may have saved it. The
// settings program writes UTF-16LE with a byte-order mark and CR LF; a Linux
// editor writes UTF-8, and others UTF-16BE or UTF-16 without a mark, with LF,
// CR LF or CR alone. Each is read; a line whose bytes are not text of the
// file's encoding is kept as unreadable, with its number and the reason, so
// the reader can name it instead of reading something else or stopping there.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace LexiconService {

enum class DictionaryEncoding { Utf16Le, Utf16Be, Utf8 };

struct DictionaryLine {
    size_t number = 0; // from 1
    std::wstring text; // without its line end or a byte-order mark before it
    // Why the line cannot be read ("it holds a NUL byte"); empty when it can.
    std::string problem;

    bool Readable() const { return problem.empty(); }
};

// Called for each line in order; the line lives only during the call.
using DictionaryLineTaker = std::function<void(const DictionaryLine& line)>;

struct DictionaryReading {
    DictionaryEncoding encoding = DictionaryEncoding::Utf8; // the lines were read in
    std::optional<DictionaryEncoding> marked;               // the byte-order mark's, when there is one

    // The mark names another encoding than the lines have.
    bool MarkIsWrong() const { return marked && *marked != encoding; }
};

// Reads bytes line by line and answers the encoding they were read in. The
// encoding comes from the byte-order mark, unless the mark's reading leaves
// lines out and another reads more lines (a UTF-16LE mark before UTF-8
// lines). Without one, a file without zero bytes is UTF-8; any other is read
// the way in which more of its lines are dictionary lines (UTF-16LE on a
// tie), so that a stray byte never turns a whole file into another encoding.
// A line of another encoding than the file's (a UTF-8 line appended to a
// UTF-16 file) is one unreadable line, and the lines after it are read as
// before. No line is kept: a file of millions of lines costs the memory of
// one.
DictionaryReading ReadDictionaryText(std::string_view bytes, const DictionaryLineTaker& take);

// "UTF-16LE", "UTF-16BE", "UTF-8".
const char* EncodingName(DictionaryEncoding encoding);

} // namespace LexiconService
