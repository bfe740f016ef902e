#pragma once
// The character map in memory: a two-level table indexed by the high and the
// low byte of a 16-bit code, so a lookup is two indexings. Pages are made only
// for high bytes that occur.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Dravik {

class CCharMapTable {
public:
    CCharMapTable() = default;
    CCharMapTable(const CCharMapTable&) = delete;
    CCharMapTable& operator=(const CCharMapTable&) = delete;

    // Replaces the table with the records of the file at path. False, with
    // the reason in why, for an empty path, a file that cannot be read (or a
    // folder), and a file that is not a character map: no records, a size
    // that is not a whole number of records, or a class that is not one
    // printable character (as garbage would give). A refused file leaves the
    // table empty: a map that sends every character to the wrong class would
    // silence every text.
    bool Load(const std::wstring& path, std::string& why);
    void Set(uint16_t code, uint16_t mapped, uint16_t charClass);
    // The mapped character and the class of code; an unlisted code, and any
    // character above U+FFFF, maps to itself with class 99.
    uint16_t Lookup(uint32_t code, uint32_t& mapped) const;
    void Clear();

private:
    struct Entry {
        uint16_t mapped;
        uint16_t charClass;
    };
    using Page = std::array<std::optional<Entry>, 256>;

    std::array<std::unique_ptr<Page>, 256> pages_ {};
};

} // namespace Dravik
