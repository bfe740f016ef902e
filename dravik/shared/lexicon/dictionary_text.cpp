#include "dravik/shared/lexicon/dictionary_text.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/utf.h"

namespace LexiconService {
namespace {

using Encoding = DictionaryEncoding;

// A line's bytes: its text ends at contentEnd, the next line starts at next.
struct Span {
    size_t contentEnd = 0;
    size_t next = 0;
};

bool IsLineEndByte(char b) { return b == '\n' || b == '\r'; }

// A UTF-8 line ends at the first CR or LF byte.
Span Utf8Span(std::string_view bytes, size_t pos) {
    size_t end = pos;
    while (end < bytes.size() && !IsLineEndByte(bytes[end])) ++end;
    size_t next = end;
    if (next < bytes.size()) next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
    return {end, next};
}

// Whether the two bytes at k are the UTF-16 unit of the ASCII character c.
bool IsUnit(std::string_view bytes, size_t k, bool big, char c) {
    if (k + 1 >= bytes.size()) return false;
    return big ? bytes[k] == '\0' && bytes[k + 1] == c : bytes[k] == c && bytes[k + 1] == '\0';
}

// Whether a CR or LF unit stands at k, and the span of a line ending there.
bool Utf16EndAt(std::string_view bytes, size_t k, bool big, Span& span) {
    const bool cr = IsUnit(bytes, k, big, '\r');
    if (!cr && !IsUnit(bytes, k, big, '\n')) return false;
    span = {k, cr && IsUnit(bytes, k + 2, big, '\n') ? k + 4 : k + 2};
    return true;
}

// A UTF-16 line ends at the first CR or LF unit, looked for at every byte:
// a stray byte then spoils its own line, not every line after it.
Span Utf16Span(std::string_view bytes, size_t pos, bool big) {
    Span span;
    for (size_t k = pos; k + 1 < bytes.size(); ++k)
        if (Utf16EndAt(bytes, k, big, span)) return span;
    return {bytes.size(), bytes.size()};
}

bool IsValidUtf8(std::string_view bytes) { return kel::text::WideToUtf8(kel::text::Utf8ToWide(bytes)) == bytes; }

// A rule or a comment in UTF-8 with no control character but the tab: what a
// UTF-8 dictionary line is, and what a UTF-16 one (whose "#" and Persian
// letters hold bytes below 0x20) never is.
bool LooksLikeUtf8Line(std::string_view bytes) {
    if (bytes.empty() || (bytes[0] != ';' && bytes.find('#') == std::string_view::npos)) return false;
    for (char b : bytes)
        if (static_cast<unsigned char>(b) < 0x20 && b != '\t') return false;
    return IsValidUtf8(bytes);
}

// How many zero bytes stand at even and at odd offsets from the start.
struct Zeros {
    size_t even = 0, odd = 0;
};

Zeros CountZeros(std::string_view bytes) {
    Zeros zeros;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++(i % 2 ? zeros.odd : zeros.even);
    return zeros;
}

void DropMark(std::wstring& text) {
    // A mark inside the file is where another file was joined to it.
    if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
}

std::string NotText(Encoding encoding) { return std::string("it is not ") + EncodingName(encoding) + " text"; }

std::string OtherEncoding(Encoding line, Encoding file) {
    return std::string("it is ") + EncodingName(line) + " text, not " + EncodingName(file) + " as the rest of the file";
}

DictionaryLine Utf16Line(std::string_view bytes, bool big) {
    DictionaryLine line;
    const Encoding encoding = big ? Encoding::Utf16Be : Encoding::Utf16Le;
    if (bytes.size() % 2 != 0) {
        line.problem = NotText(encoding) + ": a byte is missing or left over";
        return line;
    }
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<uint8_t>(bytes[2 * i]), second = static_cast<uint8_t>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(big ? (first << 8) | second : (second << 8) | first);
    }
    line.text = kel::text::Utf16ToWide(units);
    // The decoder turns what is invalid into U+FFFD: valid text encodes back unchanged.
    if (kel::text::WideToUtf16(line.text) != units)
        line.problem = NotText(encoding);
    else if (units.find(u'\0') != std::u16string::npos)
        line.problem = "it holds a NUL character";
    return line;
}

DictionaryLine Utf8Line(std::string_view bytes) {
    DictionaryLine line;
    line.text = kel::text::Utf8ToWide(bytes);
    if (bytes.find('\0') != std::string_view::npos)
        line.problem = "it holds a NUL byte";
    else if (kel::text::WideToUtf8(line.text) != bytes)
        line.problem = NotText(Encoding::Utf8);
    return line;
}

// The line at pos of a UTF-16 file; a UTF-8 line there is one line too.
DictionaryLine NextInUtf16(std::string_view bytes, size_t& pos, bool big) {
    const Encoding encoding = big ? Encoding::Utf16Be : Encoding::Utf16Le;
    if (const Span utf8 = Utf8Span(bytes, pos); LooksLikeUtf8Line(bytes.substr(pos, utf8.contentEnd - pos))) {
        pos = utf8.next;
        DictionaryLine line;
        line.problem = OtherEncoding(Encoding::Utf8, encoding);
        return line;
    }
    const Span span = Utf16Span(bytes, pos, big);
    DictionaryLine line = Utf16Line(bytes.substr(pos, span.contentEnd - pos), big);
    pos = span.next;
    return line;
}

// The line at pos of a UTF-8 file; a UTF-16 line there (zero bytes in the
// high halves of its characters) is one line too, to its own line end.
DictionaryLine NextInUtf8(std::string_view bytes, size_t& pos) {
    const Span span = Utf8Span(bytes, pos);
    const std::string_view content = bytes.substr(pos, span.contentEnd - pos);
    const Zeros zeros = CountZeros(content);
    const size_t most = std::max(zeros.even, zeros.odd), least = std::min(zeros.even, zeros.odd);
    if (most >= 2 && most > 2 * least) {
        const bool big = zeros.even > zeros.odd;
        // Its line end is where the UTF-8 line's is (the first byte of the
        // unit, or its second in UTF-16BE): never looked for further on.
        Span utf16 {bytes.size(), bytes.size()};
        const bool ends = span.contentEnd == bytes.size() ||
                          (span.contentEnd >= pos + (big ? 1 : 0) &&
                           Utf16EndAt(bytes, span.contentEnd - (big ? 1 : 0), big, utf16));
        if (ends && Utf16Line(bytes.substr(pos, utf16.contentEnd - pos), big).Readable()) {
            pos = utf16.next;
            DictionaryLine line;
            line.problem = OtherEncoding(big ? Encoding::Utf16Be : Encoding::Utf16Le, Encoding::Utf8);
            return line;
        }
    }
    pos = span.next;
    return Utf8Line(content);
}

// Calls take for each line of bytes read in encoding.
template <typename Take>
void ForEachLine(std::string_view bytes, Encoding encoding, Take&& take) {
    size_t pos = 0, number = 1;
    while (pos < bytes.size()) {
        DictionaryLine line = encoding == Encoding::Utf8 ? NextInUtf8(bytes, pos)
                                                         : NextInUtf16(bytes, pos, encoding == Encoding::Utf16Be);
        line.number = number++;
        if (line.Readable()) DropMark(line.text);
        take(line);
    }
}

// The lines of bytes read in encoding: those that say something (a rule or
// a comment), and those that are not text of it.
struct LineCounts {
    size_t dictionary = 0;
    size_t unreadable = 0;
};

LineCounts CountLines(std::string_view bytes, Encoding encoding) {
    LineCounts counts;
    ForEachLine(bytes, encoding, [&](const DictionaryLine& line) {
        if (!line.Readable())
            ++counts.unreadable;
        else if ((!line.text.empty() && line.text[0] == L';') || line.text.find(L'#') != std::wstring::npos)
            ++counts.dictionary;
    });
    return counts;
}

size_t DictionaryLines(std::string_view bytes, Encoding encoding) { return CountLines(bytes, encoding).dictionary; }

// The encoding of the lines after a byte-order mark: the mark's, unless
// its reading leaves lines out and another reads more of them (an editor
// that kept the mark of a file it saved in another encoding).
Encoding Confirm(std::string_view bytes, Encoding marked) {
    const LineCounts counts = CountLines(bytes, marked);
    if (counts.unreadable == 0) return marked;
    Encoding best = marked;
    size_t bestCount = counts.dictionary;
    for (Encoding other : {Encoding::Utf16Le, Encoding::Utf16Be, Encoding::Utf8}) {
        if (other == marked) continue;
        if (const size_t count = DictionaryLines(bytes, other); count > bestCount) {
            best = other;
            bestCount = count;
        }
    }
    return best;
}

Encoding Detect(std::string_view bytes) {
    // UTF-16 dictionary lines hold zero bytes ("#" is one); UTF-8 ones none.
    if (bytes.find('\0') == std::string_view::npos) return Encoding::Utf8;
    // The settings program's encoding when no reading finds more lines.
    Encoding best = Encoding::Utf16Le;
    size_t bestCount = DictionaryLines(bytes, best);
    for (Encoding other : {Encoding::Utf16Be, Encoding::Utf8}) {
        if (const size_t count = DictionaryLines(bytes, other); count > bestCount) {
            best = other;
            bestCount = count;
        }
    }
    return best;
}

} // namespace

DictionaryReading ReadDictionaryText(std::string_view bytes, const DictionaryLineTaker& take) {
    DictionaryReading reading;
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        reading.marked = Encoding::Utf16Le;
        bytes.remove_prefix(2);
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
        reading.marked = Encoding::Utf16Be;
        bytes.remove_prefix(2);
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        reading.marked = Encoding::Utf8;
        bytes.remove_prefix(3);
    }
    reading.encoding = reading.marked ? Confirm(bytes, *reading.marked) : Detect(bytes);
    ForEachLine(bytes, reading.encoding, take);
    return reading;
}

const char* EncodingName(DictionaryEncoding encoding) {
    switch (encoding) {
    case DictionaryEncoding::Utf16Le: return "UTF-16LE";
    case DictionaryEncoding::Utf16Be: return "UTF-16BE";
    case DictionaryEncoding::Utf8: return "UTF-8";
    }
    return "";
}

} // namespace LexiconService
