#include "platform/text/latin_fold.h"

#include <cstdint>
#include <string>

#include "platform/text/combining_mark.h"

namespace kel::text {
namespace {

// Unicode's Latin-ASCII transliteration of each letter, where it gives ASCII
// letters (and the apostrophe of ŉ); "" where it gives none.
// U+00C0 to U+00FF
constexpr const char* kLatin1[] = {"A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
                                   "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
                                   "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
                                   "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// U+0100 to U+024F: Latin Extended-A and -B
constexpr const char* kExtendedAB[] = {
    "A",  "a",  "A",  "a",  "A",  "a", "C",  "c",  "C", "c",  "C",  "c",  "C",  "c",  "D", "d", "D",  "d",  "E",  "e",
    "E",  "e",  "E",  "e",  "E",  "e", "E",  "e",  "G", "g",  "G",  "g",  "G",  "g",  "G", "g", "H",  "h",  "H",  "h",
    "I",  "i",  "I",  "i",  "I",  "i", "I",  "i",  "I", "i",  "IJ", "ij", "J",  "j",  "K", "k", "q",  "L",  "l",  "L",
    "l",  "L",  "l",  "L",  "l",  "L", "l",  "N",  "n", "N",  "n",  "N",  "n",  "'n", "N", "n", "O",  "o",  "O",  "o",
    "O",  "o",  "OE", "oe", "R",  "r", "R",  "r",  "R", "r",  "S",  "s",  "S",  "s",  "S", "s", "S",  "s",  "T",  "t",
    "T",  "t",  "T",  "t",  "U",  "u", "U",  "u",  "U", "u",  "U",  "u",  "U",  "u",  "U", "u", "W",  "w",  "Y",  "y",
    "Y",  "Z",  "z",  "Z",  "z",  "Z", "z",  "s",  "b", "B",  "B",  "b",  "",   "",   "",  "C", "c",  "D",  "D",  "D",
    "d",  "",   "",   "",   "E",  "F", "f",  "G",  "",  "hv", "I",  "I",  "K",  "k",  "l", "",  "",   "N",  "n",  "",
    "O",  "o",  "OI", "oi", "P",  "p", "",   "",   "",  "",   "",   "t",  "T",  "t",  "T", "U", "u",  "",   "V",  "Y",
    "y",  "Z",  "z",  "",   "",   "",  "",   "",   "",  "",   "",   "",   "",   "",   "",  "",  "DZ", "Dz", "dz", "LJ",
    "Lj", "lj", "NJ", "Nj", "nj", "A", "a",  "I",  "i", "O",  "o",  "U",  "u",  "U",  "u", "U", "u",  "U",  "u",  "U",
    "u",  "",   "A",  "a",  "A",  "a", "AE", "ae", "G", "g",  "G",  "g",  "K",  "k",  "O", "o", "O",  "o",  "",   "",
    "j",  "DZ", "Dz", "dz", "G",  "g", "",   "",   "N", "n",  "A",  "a",  "AE", "ae", "O", "o", "A",  "a",  "A",  "a",
    "E",  "e",  "E",  "e",  "I",  "i", "I",  "i",  "O", "o",  "O",  "o",  "R",  "r",  "R", "r", "U",  "u",  "U",  "u",
    "S",  "s",  "T",  "t",  "",   "",  "H",  "h",  "",  "d",  "",   "",   "Z",  "z",  "A", "a", "E",  "e",  "O",  "o",
    "O",  "o",  "O",  "o",  "O",  "o", "Y",  "y",  "l", "n",  "t",  "j",  "db", "qp", "A", "C", "c",  "L",  "T",  "s",
    "z",  "",   "",   "B",  "U",  "",  "E",  "e",  "J", "j",  "",   "",   "R",  "r",  "Y", "y"};

// U+1E00 to U+1EFF: Latin Extended Additional
constexpr const char* kAdditional[] = {
    "A", "a", "B", "b", "B",  "b", "B", "b", "C",  "c",  "D", "d", "D", "d", "D", "d", "D", "d", "D", "d", "E", "e",
    "E", "e", "E", "e", "E",  "e", "E", "e", "F",  "f",  "G", "g", "H", "h", "H", "h", "H", "h", "H", "h", "H", "h",
    "I", "i", "I", "i", "K",  "k", "K", "k", "K",  "k",  "L", "l", "L", "l", "L", "l", "L", "l", "M", "m", "M", "m",
    "M", "m", "N", "n", "N",  "n", "N", "n", "N",  "n",  "O", "o", "O", "o", "O", "o", "O", "o", "P", "p", "P", "p",
    "R", "r", "R", "r", "R",  "r", "R", "r", "S",  "s",  "S", "s", "S", "s", "S", "s", "S", "s", "T", "t", "T", "t",
    "T", "t", "T", "t", "U",  "u", "U", "u", "U",  "u",  "U", "u", "U", "u", "V", "v", "V", "v", "W", "w", "W", "w",
    "W", "w", "W", "w", "W",  "w", "X", "x", "X",  "x",  "Y", "y", "Z", "z", "Z", "z", "Z", "z", "h", "t", "w", "y",
    "a", "s", "s", "s", "SS", "",  "A", "a", "A",  "a",  "A", "a", "A", "a", "A", "a", "A", "a", "A", "a", "A", "a",
    "A", "a", "A", "a", "A",  "a", "A", "a", "E",  "e",  "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e",
    "E", "e", "I", "i", "I",  "i", "O", "o", "O",  "o",  "O", "o", "O", "o", "O", "o", "O", "o", "O", "o", "O", "o",
    "O", "o", "O", "o", "O",  "o", "O", "o", "U",  "u",  "U", "u", "U", "u", "U", "u", "U", "u", "U", "u", "U", "u",
    "Y", "y", "Y", "y", "Y",  "y", "Y", "y", "LL", "ll", "V", "v", "Y", "y"};

template <size_t N>
std::string_view Lookup(const char* const (&table)[N], uint32_t first, uint32_t code) {
    return code >= first && code - first < N ? table[code - first] : std::string_view();
}

// Each ASCII letter and digit as a text of its own.
std::string_view AsciiCharacter(char c) {
    static constexpr char kCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const char* at = std::char_traits<char>::find(kCharacters, sizeof kCharacters - 1, c);
    return at ? std::string_view(at, 1) : std::string_view();
}

// The ASCII letter or digit of a fullwidth or mathematical form of one
// (their compatibility decomposition); none for any other character.
std::string_view CompatibilityForm(uint32_t code) {
    if (code >= 0xFF10 && code <= 0xFF19) return AsciiCharacter(static_cast<char>('0' + code - 0xFF10));
    if (code >= 0xFF21 && code <= 0xFF3A) return AsciiCharacter(static_cast<char>('A' + code - 0xFF21));
    if (code >= 0xFF41 && code <= 0xFF5A) return AsciiCharacter(static_cast<char>('a' + code - 0xFF41));
    // Mathematical Alphanumeric Symbols: thirteen styles of the 52 letters
    // (bold, italic, script, fraktur, double-struck, sans-serif, monospace...),
    // then five of the ten digits.
    if (code >= 0x1D400 && code <= 0x1D6A3) {
        const uint32_t letter = (code - 0x1D400) % 52;
        return AsciiCharacter(static_cast<char>(letter < 26 ? 'A' + letter : 'a' + letter - 26));
    }
    if (code >= 0x1D7CE && code <= 0x1D7FF) return AsciiCharacter(static_cast<char>('0' + (code - 0x1D7CE) % 10));
    return {};
}

} // namespace

std::string_view AsciiLetters(wchar_t c) {
    const auto code = static_cast<uint32_t>(c);
    if (code <= 0xFF) return code == 0xD7 || code == 0xF7 ? std::string_view() : Lookup(kLatin1, 0xC0, code);
    if (code <= 0x024F) return Lookup(kExtendedAB, 0x0100, code);
    if (code <= 0x1EFF) return Lookup(kAdditional, 0x1E00, code);
    return CompatibilityForm(code);
}

std::string ToSpeakableLatin1(std::wstring_view text, char noBase) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        const auto code = static_cast<uint32_t>(c);
        if (code == 0 || (code >= 0x80 && code < 0xA0) || IsCombiningMark(c)) continue;
        if (code <= 0xFF) {
            out += static_cast<char>(code);
        } else if (const std::string_view letters = AsciiLetters(c); !letters.empty()) {
            out += letters;
        } else if (noBase) {
            out += noBase;
        }
    }
    return out;
}

std::string FoldLatin1Letters(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (char c : latin1) {
        const std::string_view letters = AsciiLetters(static_cast<unsigned char>(c));
        if (letters.empty())
            out += c;
        else
            out += letters;
    }
    return out;
}

} // namespace kel::text
