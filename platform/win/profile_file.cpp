#include "platform/win/profile_file.h"

#include <iterator>

#include "platform/text/ascii_case.h"
#include "platform/text/utf.h"

namespace kel::win {
namespace {

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f'; }

std::wstring_view Trim(std::wstring_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) { return text::EqualsAsciiNoCase(a, b); }

std::wstring DecodeProfileBytes(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        return text::Utf16LeBytesToWide(bytes.substr(2));
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return text::Utf8ToWide(bytes);
}

ProfileFile ProfileFile::Parse(std::wstring_view text) {
    ProfileFile file;
    file.sections_.push_back({});
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of(L"\r\n", pos);
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view raw = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size() && text[pos] == L'\r') ++pos;
        if (pos < text.size() && text[pos] == L'\n') ++pos;

        std::wstring_view line = Trim(raw);
        if (!line.empty() && line.front() == L'[') {
            size_t close = line.rfind(L']');
            if (close != std::wstring_view::npos) {
                ProfileSection section;
                section.name = std::wstring(Trim(line.substr(1, close - 1)));
                section.raw = std::wstring(raw);
                file.sections_.push_back(std::move(section));
                continue;
            }
        }
        ProfileEntry entry;
        entry.raw = std::wstring(raw);
        size_t eq = line.find(L'=');
        if (eq == std::wstring_view::npos) {
            entry.name = std::wstring(line);
        } else {
            entry.name = std::wstring(Trim(line.substr(0, eq)));
            entry.value = std::wstring(Trim(line.substr(eq + 1)));
        }
        file.sections_.back().entries.push_back(std::move(entry));
    }
    return file;
}

const ProfileSection* ProfileFile::FindSection(std::wstring_view name) const {
    for (const ProfileSection& s : sections_)
        if (EqualsNoCase(s.name, name)) return &s;
    return nullptr;
}

const ProfileEntry* ProfileFile::FindEntry(std::wstring_view section, std::wstring_view key) const {
    const ProfileSection* s = FindSection(section);
    if (!s) return nullptr;
    for (const ProfileEntry& e : s->entries)
        if (!e.name.empty() && EqualsNoCase(e.name, key)) return &e;
    return nullptr;
}

void ProfileFile::SetValue(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    ProfileSection* target = nullptr;
    for (ProfileSection& s : sections_)
        if (!s.name.empty() && EqualsNoCase(s.name, section)) {
            target = &s;
            break;
        }
    if (!target) {
        ProfileSection added;
        added.name = std::wstring(section);
        added.raw = L"[" + added.name + L"]";
        sections_.push_back(std::move(added));
        target = &sections_.back();
    }
    for (ProfileEntry& e : target->entries) {
        if (!e.name.empty() && e.value && EqualsNoCase(e.name, key)) {
            e.value = std::wstring(value);
            e.raw = e.name + L"=" + *e.value;
            return;
        }
    }
    ProfileEntry entry;
    entry.name = std::wstring(key);
    entry.value = std::wstring(value);
    entry.raw = entry.name + L"=" + *entry.value;
    auto at = target->entries.end();
    while (at != target->entries.begin() && std::prev(at)->name.empty()) --at;
    target->entries.insert(at, std::move(entry));
}

void ProfileFile::RemoveKey(std::wstring_view section, std::wstring_view key) {
    for (ProfileSection& s : sections_) {
        if (s.name.empty() || !EqualsNoCase(s.name, section)) continue;
        for (auto it = s.entries.begin(); it != s.entries.end(); ++it)
            if (!it->name.empty() && it->value && EqualsNoCase(it->name, key)) {
                s.entries.erase(it);
                return;
            }
        return;
    }
}

void ProfileFile::RemoveSection(std::wstring_view section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (!it->name.empty() && EqualsNoCase(it->name, section)) {
            sections_.erase(it);
            return;
        }
}

std::wstring ProfileFile::Serialize(std::wstring_view newline) const {
    std::wstring out;
    for (const ProfileSection& s : sections_) {
        if (!s.raw.empty() || !s.name.empty()) out.append(s.raw).append(newline);
        for (const ProfileEntry& e : s.entries) out.append(e.raw).append(newline);
    }
    return out;
}

} // namespace kel::win
