#pragma once
// The punctuation marks the advanced page offers, read from the letters and
// punctuation document that settings.xml names, and which of them a
// punctuation mode reads.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ormandel {

struct PunctuationMarkRow {
    std::wstring persianName; // what a Persian page shows
    std::wstring englishName; // what an English page shows; tells marks apart
    bool readByDefault = false;
    uint32_t bit = 0;
    int32_t group = 0; // 0, 1 or 2: which of the three masks holds the bit
};

// Ordered by the mark.
using PunctuationMarks = std::map<wchar_t, PunctuationMarkRow>;

// The punctuation modes ("puncs").
constexpr int32_t kModeSome = 0;
constexpr int32_t kModeAll = 1;
constexpr int32_t kModeNone = 2;
constexpr int32_t kModeCustom = 3;

// Reads the marks in document order: a mark or an English name met before
// keeps its first entry, and a mark whose group is not 0, 1 or 2 is left
// out, since no mask holds its bit. Throws when settings.xml or the letters
// document cannot be read.
PunctuationMarks LoadPunctuationMarks(const std::wstring& settingsDocument);

// Whether the mark's row is ticked in mode, with masks the three masks;
// none for a mode outside 0 to 3, which leaves the rows as they are.
std::optional<bool> MarkTicked(int32_t mode, const PunctuationMarkRow& mark, const uint32_t (&masks)[3]);

} // namespace ormandel
