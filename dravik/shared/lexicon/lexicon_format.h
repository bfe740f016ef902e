#pragma once
// The binary lexicon and matrix formats, shared by the readers in Dravik and
// the writers in tools/lexicon-compiler, so the two cannot drift apart.
//
// Lexicon file: a text header of LF-ended lines ("any first line", then one
// "name start end" line per section, then "</Header>"), followed by sections
// at absolute byte offsets, taken by position: main records, colloquial
// records, Arabic records, the XML part, the replacement list. A record is
// code (int32 LE), probability (float32 LE), phones, tag and a third narrow
// text (each byte shifted by kNarrowOffset, ended by kEndMark), then the word
// and the second text (UTF-16LE units shifted by kWideOffset, ended by one
// kEndMark byte).
//
// Matrix file: int32 N (the matrix is N by N), int32 M, M labels (UTF-16LE
// units shifted by kWideOffset, a two-byte end mark whose first byte is
// kEndMark, then an int32 code), then 12-byte cells (row, column, value) to
// the end of the file.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace LexiconFormat {

// Numbers are stored unshifted: adding an offset to a float would round
// away the low bits of small log probabilities.
inline constexpr int32_t kNumericOffset = 0;
inline constexpr uint8_t kNarrowOffset = 0x11;
// The low byte of a unit stays as it is, so every Persian and ASCII
// character except U+xxFF can be stored.
inline constexpr uint16_t kWideOffset = 0x1100;
inline constexpr uint8_t kEndMark = 0xFF;

// Longest header, XML-part and replacement line, without its line feed.
inline constexpr size_t kMaxLineBytes = 127;
inline constexpr size_t kMaxSectionName = 39;
inline constexpr const char* kHeaderEnd = "</Header>";

enum Section : size_t {
    kMainSection = 0,
    kColloquialSection,
    kArabicSection,
    kXmlSection,
    kReplacementSection,
    kSectionCount
};
inline constexpr uint32_t kColloquialFlag = 0x1;
inline constexpr uint32_t kArabicFlag = 0x2;

// Narrow fields: one stored byte per text byte.
inline uint8_t EncodeNarrow(uint8_t b) { return static_cast<uint8_t>(b + kNarrowOffset); }
inline uint8_t DecodeNarrow(uint8_t b) { return static_cast<uint8_t>(b - kNarrowOffset); }

// Wide fields: one stored 16-bit unit per UTF-16 unit.
inline uint16_t EncodeWide(uint16_t unit) { return static_cast<uint16_t>(unit + kWideOffset); }
inline uint16_t DecodeWide(uint16_t unit) { return static_cast<uint16_t>(unit - kWideOffset); }

// Whether a text can be stored: no stored byte may equal the end mark.
inline bool NarrowStorable(std::string_view text) {
    for (unsigned char c : text)
        if (EncodeNarrow(c) == kEndMark) return false;
    return true;
}
inline bool WideStorable(std::u16string_view units) {
    for (char16_t u : units) {
        uint16_t s = EncodeWide(static_cast<uint16_t>(u));
        if ((s & 0xFF) == kEndMark || (s >> 8) == kEndMark) return false;
    }
    return true;
}

inline int32_t EncodeInt(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) + kNumericOffset); }
inline int32_t DecodeInt(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) - kNumericOffset); }
inline float EncodeFloat(float v) { return v + static_cast<float>(kNumericOffset); }
inline float DecodeFloat(float v) { return v - static_cast<float>(kNumericOffset); }

// Little-endian 32-bit fields.
inline void PutInt32(std::string& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
inline int32_t GetInt32(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
inline void PutFloat(std::string& out, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    PutInt32(out, static_cast<int32_t>(u));
}
inline float GetFloat(const unsigned char* p) {
    uint32_t u = static_cast<uint32_t>(GetInt32(p));
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

} // namespace LexiconFormat
