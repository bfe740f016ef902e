#pragma once
// The string table: texts by id. String ids and template ids are separate
// numberings (string 233 is no relation of dialog 233).
#include <span>
#include <string>

namespace ormandel {

struct StringEntry {
    unsigned id;
    const wchar_t* text;
};

// The text of string id; empty when no table holds it, as LoadString leaves
// an empty buffer.
std::wstring LoadString(unsigned id);
// A text kept in both languages: the Persian one is at the id after the English.
std::wstring LoadString(unsigned englishId, bool persian);

// The tables of the program's areas, each in its own file.
std::span<const StringEntry> MainDialogStrings();
std::span<const StringEntry> SettingsPageStrings();
std::span<const StringEntry> AboutStrings();
std::span<const StringEntry> AdvancedPageStrings();
std::span<const StringEntry> SuggestionPageStrings();
std::span<const StringEntry> UpdateStrings();

} // namespace ormandel
