#pragma once
// One registry root held in memory: keys by path, each with its values, and
// the text form a root is stored in. Key and value names compare without
// regard to ASCII case and keep the case they were created with.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win_types.h"

namespace kel::win {

struct RegistryValue {
    std::wstring name; // empty for the default value
    DWORD type = 0;
    std::wstring text;       // string types, without the closing null
    std::vector<BYTE> bytes; // every other type
};

struct RegistryKey {
    std::wstring path; // "" for the root itself
    std::vector<RegistryValue> values;
};

class RegistryTree {
public:
    // None when the text is not a registry file of ours; badLine (from 1)
    // then tells the first line that is neither a key nor a value.
    static std::optional<RegistryTree> Parse(std::wstring_view text, size_t* badLine = nullptr);
    std::wstring Serialize(std::wstring_view title) const;

    RegistryKey* Find(std::wstring_view path);
    // Creates the key and any missing parent; true in created when it was new.
    RegistryKey& Create(std::wstring_view path, bool* created = nullptr);
    // Removes the key with everything below it.
    void RemoveTree(std::wstring_view path);
    bool HasChildren(std::wstring_view path) const;
    // Names of the direct subkeys, ordered by folded name.
    std::vector<std::wstring> Children(std::wstring_view path) const;

    static RegistryValue* FindValue(RegistryKey& key, std::wstring_view name);
    static std::wstring Fold(std::wstring_view name);

private:
    std::map<std::wstring, RegistryKey> keys_; // by folded path
};

} // namespace kel::win
