#pragma once
// A parsed profile (".ini") file as the Windows profile API sees it: sections
// of "name=value" lines, names compared without regard to ASCII case, the
// first of two equal names winning. The writer keeps each line's raw text so
// comments and lines it does not understand survive a rewrite.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel::win {

struct ProfileEntry {
    std::wstring name;                 // trimmed; empty for a blank line
    std::optional<std::wstring> value; // trimmed; none when the line has no '='
    std::wstring raw;                  // the line as read
    bool IsComment() const { return !name.empty() && name.front() == L';'; }
};

struct ProfileSection {
    std::wstring name; // empty for the lines before the first header
    std::wstring raw;  // the header line as read
    std::vector<ProfileEntry> entries;
};

class ProfileFile {
public:
    static ProfileFile Parse(std::wstring_view text);

    const std::vector<ProfileSection>& Sections() const { return sections_; }
    std::vector<ProfileSection>& Sections() { return sections_; }
    const ProfileSection* FindSection(std::wstring_view name) const;
    const ProfileEntry* FindEntry(std::wstring_view section, std::wstring_view key) const;

    // Edits for the writer. A changed line becomes "key=value" (the key as the
    // file spells it); a new key goes after the last line of its section that
    // is not blank; a new section goes at the end. Every other line keeps its
    // raw text.
    void SetValue(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    void RemoveKey(std::wstring_view section, std::wstring_view key);
    void RemoveSection(std::wstring_view section);
    // The lines joined, each ending in newline.
    std::wstring Serialize(std::wstring_view newline) const;

private:
    std::vector<ProfileSection> sections_;
};

// UTF-16LE with a byte-order mark, UTF-8 with or without one.
std::wstring DecodeProfileBytes(std::string_view bytes);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);

} // namespace kel::win
