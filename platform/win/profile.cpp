#include "platform/win/profile.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/text/numbers.h"
#include "platform/win/profile_cache.h"
#include "platform/win/profile_file.h"

using kel::win::ProfileFile;

namespace {

std::shared_ptr<const ProfileFile> Open(LPCWSTR file) {
    if (!file) return nullptr;
    return kel::win::ReadProfile(file);
}

// Copies a list of strings as a double-null list with the Win32 truncation rule.
DWORD CopyList(const std::vector<std::wstring>& items, LPWSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    DWORD used = 0;
    for (const std::wstring& item : items) {
        // Room for the item, its null, and the list's final null.
        if (used + item.size() + 2 > size) {
            // used may already be size - 1: the last item then loses its end.
            const DWORD room = used + 2 < size ? size - used - 2 : 0;
            for (DWORD i = 0; i < room; ++i) buffer[used + i] = item[i];
            buffer[size - 2] = 0;
            buffer[size - 1] = 0;
            return size - 2;
        }
        for (wchar_t c : item) buffer[used++] = c;
        buffer[used++] = 0;
    }
    buffer[used] = 0;
    if (used == 0) buffer[1] = 0; // an empty list is two null characters
    return used;
}

DWORD CopyValue(const std::wstring& value, LPWSTR buffer, DWORD size) {
    DWORD n = static_cast<DWORD>(std::min<size_t>(value.size(), size - 1));
    for (DWORD i = 0; i < n; ++i) buffer[i] = value[i];
    buffer[n] = 0;
    return n;
}

std::wstring StripQuotes(const std::wstring& v) {
    if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR buffer, DWORD size, LPCWSTR file) {
    if (!buffer || size == 0) return 0;
    std::shared_ptr<const ProfileFile> profile = Open(file);
    if (!section) {
        std::vector<std::wstring> names;
        if (profile)
            for (const auto& s : profile->Sections())
                if (!s.name.empty()) names.push_back(s.name);
        return CopyList(names, buffer, size);
    }
    if (!key) {
        std::vector<std::wstring> keys;
        if (profile)
            if (const auto* s = profile->FindSection(section))
                for (const auto& e : s->entries)
                    if (!e.name.empty() && !e.IsComment() && e.value) keys.push_back(e.name);
        return CopyList(keys, buffer, size);
    }
    const kel::win::ProfileEntry* entry = profile ? profile->FindEntry(section, key) : nullptr;
    if (entry && entry->value) return CopyValue(StripQuotes(*entry->value), buffer, size);
    std::wstring fallback = def ? def : L"";
    while (!fallback.empty() && fallback.back() == L' ') fallback.pop_back();
    return CopyValue(fallback, buffer, size);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT def, LPCWSTR file) {
    WCHAR buffer[30];
    if (GetPrivateProfileStringW(section, key, L"", buffer, 30, file) == 0) return static_cast<UINT>(def);
    kel::text::ParsedInteger r = kel::text::ParseInteger(std::wstring_view(buffer), 0);
    return static_cast<UINT>(static_cast<uint64_t>(r.value));
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR file) {
    if (!buffer || size == 0) return 0;
    std::vector<std::wstring> lines;
    std::shared_ptr<const ProfileFile> profile = Open(file);
    if (profile && section)
        if (const auto* s = profile->FindSection(section))
            for (const auto& e : s->entries)
                if (!e.name.empty() && !e.IsComment()) lines.push_back(e.value ? e.name + L"=" + *e.value : e.name);
    return CopyList(lines, buffer, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR file) {
    return GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, size, file);
}
