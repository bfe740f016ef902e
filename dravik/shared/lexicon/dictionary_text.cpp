#include "dravik/shared/lexicon/dictionary_text.h"

#include <cstdint>

#include "platform/text/utf.h"

namespace LexiconService {
namespace {

DictionaryEncoding Detect(std::string_view bytes, size_t& skip) {
    skip = 0;
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        skip = 2;
        return DictionaryEncoding::Utf16Le;
    }
    if (bytes.substr(0, 2) == "\xFE\xFF") {
        skip = 2;
        return DictionaryEncoding::Utf16Be;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        skip = 3;
        return DictionaryEncoding::Utf8;
    }
    size_t evenZeros = 0, oddZeros = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++(i % 2 ? oddZeros : evenZeros);
    if (evenZeros + oddZeros == 0) return DictionaryEncoding::Utf8;
    return evenZeros > oddZeros ? DictionaryEncoding::Utf16Be : DictionaryEncoding::Utf16Le;
}

// A line's text, and whether its code units were valid: the decoders turn
// anything invalid into U+FFFD, so valid text is what encodes back unchanged.
DictionaryLine Utf16Line(const std::u16string& units, size_t number, bool cut) {
    DictionaryLine line;
    line.number = number;
    line.text = kel::text::Utf16ToWide(units);
    line.readable = !cut && kel::text::WideToUtf16(line.text) == units && units.find(u'\0') == std::u16string::npos;
    return line;
}

DictionaryLine Utf8Line(std::string_view bytes, size_t number) {
    DictionaryLine line;
    line.number = number;
    line.text = kel::text::Utf8ToWide(bytes);
    line.readable = kel::text::WideToUtf8(line.text) == bytes && bytes.find('\0') == std::string_view::npos;
    return line;
}

// Calls add for each line of units, ended by LF, CR LF or CR; no line
// follows a final line end.
template <typename Unit, typename Add>
void SplitLines(const std::basic_string<Unit>& units, Add&& add) {
    size_t start = 0, number = 1;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] != Unit('\n') && units[i] != Unit('\r')) continue;
        add(std::basic_string<Unit>(units, start, i - start), number++);
        if (units[i] == Unit('\r') && i + 1 < units.size() && units[i + 1] == Unit('\n')) ++i;
        start = i + 1;
    }
    if (start < units.size()) add(std::basic_string<Unit>(units, start), number);
}

} // namespace

DictionaryText SplitDictionaryText(std::string_view bytes) {
    DictionaryText text;
    size_t skip = 0;
    text.encoding = Detect(bytes, skip);
    bytes.remove_prefix(skip);
    if (text.encoding == DictionaryEncoding::Utf8) {
        SplitLines(std::string(bytes),
                   [&](const std::string& line, size_t number) { text.lines.push_back(Utf8Line(line, number)); });
        return text;
    }
    const bool big = text.encoding == DictionaryEncoding::Utf16Be;
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<uint8_t>(bytes[2 * i]), second = static_cast<uint8_t>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(big ? (first << 8) | second : (second << 8) | first);
    }
    // An odd last byte is half a character: its line cannot be read whole.
    const bool oddEnd = bytes.size() % 2 != 0;
    size_t last = 0;
    SplitLines(units, [&](const std::u16string& line, size_t number) {
        text.lines.push_back(Utf16Line(line, number, false));
        last = text.lines.size();
    });
    if (oddEnd) {
        const bool endsLine = !units.empty() && (units.back() == u'\n' || units.back() == u'\r');
        if (last > 0 && !endsLine)
            text.lines[last - 1].readable = false;
        else
            text.lines.push_back(Utf16Line(u"", text.lines.empty() ? 1 : text.lines.back().number + 1, true));
    }
    return text;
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
