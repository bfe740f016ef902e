#pragma once
// The character-map file, shared by its reader (CCharMapTable) and the
// compiler that writes it: a sequence of 6-byte records with no header, each
// three 16-bit little-endian fields. When two records name the same code the
// later one counts. A mapped value of 0 drops the character.
#include <array>
#include <cstddef>
#include <cstdint>

namespace Dravik::CharMap {

constexpr size_t kRecordSize = 6;
// The class of a character the file does not list ("c").
constexpr uint16_t kUnlistedClass = 99;
// The highest code a record can hold; characters above it are never listed.
constexpr uint32_t kMaxCode = 0xFFFF;

struct Record {
    uint16_t code = 0;
    uint16_t mapped = 0;
    uint16_t charClass = 0;

    bool operator==(const Record&) const = default;
};

inline std::array<unsigned char, kRecordSize> Encode(const Record& r) {
    return {static_cast<unsigned char>(r.code & 0xFF),      static_cast<unsigned char>(r.code >> 8),
            static_cast<unsigned char>(r.mapped & 0xFF),    static_cast<unsigned char>(r.mapped >> 8),
            static_cast<unsigned char>(r.charClass & 0xFF), static_cast<unsigned char>(r.charClass >> 8)};
}

inline Record Decode(const unsigned char* bytes) {
    auto field = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); };
    return {field(0), field(2), field(4)};
}

} // namespace Dravik::CharMap
