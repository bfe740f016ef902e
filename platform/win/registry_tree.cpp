#include "platform/win/registry_tree.h"

#include "platform/text/ascii_case.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace kel::win {
namespace {

// Stored types by name; anything else is written as hex(n).
constexpr DWORD kSz = 1, kExpandSz = 2, kDword = 4, kMultiSz = 7;

std::wstring Escape(std::wstring_view s, bool quote) {
    std::wstring out;
    for (wchar_t c : s) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        case L'\0': out += L"\\0"; break;
        case L'"': out += quote ? L"\\\"" : L"\""; break;
        default: out += c;
        }
    }
    return out;
}

// Reads an escaped text up to the unescaped stop character (or the end when 0).
// Returns the position after the stop character, or npos when it is missing.
size_t Unescape(std::wstring_view s, size_t at, wchar_t stop, std::wstring& out) {
    for (; at < s.size(); ++at) {
        wchar_t c = s[at];
        if (stop && c == stop) return at + 1;
        if (c != L'\\' || at + 1 >= s.size()) {
            out += c;
            continue;
        }
        wchar_t e = s[++at];
        out += e == L'n' ? L'\n' : e == L'r' ? L'\r' : e == L't' ? L'\t' : e == L'0' ? L'\0' : e;
    }
    return stop ? std::wstring_view::npos : s.size();
}

const wchar_t* TypeName(DWORD type) {
    switch (type) {
    case kSz: return L"sz";
    case kExpandSz: return L"expand_sz";
    case kMultiSz: return L"multi_sz";
    default: return nullptr;
    }
}

std::optional<RegistryValue> ParseValue(std::wstring_view line) {
    RegistryValue v;
    size_t at = 0;
    if (line.substr(0, 1) == L"@") {
        at = 1;
    } else if (line.substr(0, 1) == L"\"") {
        at = Unescape(line, 1, L'"', v.name);
        if (at == std::wstring_view::npos) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (at >= line.size() || line[at] != L'=') return std::nullopt;
    std::wstring_view rest = line.substr(at + 1);
    size_t colon = rest.find(L':');
    if (colon == std::wstring_view::npos) return std::nullopt;
    std::wstring_view kind = rest.substr(0, colon);
    std::wstring_view data = rest.substr(colon + 1);
    for (DWORD t : {kSz, kExpandSz, kMultiSz}) {
        if (kind == TypeName(t)) {
            v.type = t;
            Unescape(data, 0, 0, v.text);
            return v;
        }
    }
    if (kind == L"dword") {
        auto n = text::ToInteger(text::WideToUtf8(data), 16);
        if (!n || *n < 0 || *n > 0xFFFFFFFFLL) return std::nullopt;
        v.type = kDword;
        for (int i = 0; i < 4; ++i) v.bytes.push_back(static_cast<BYTE>((*n >> (8 * i)) & 0xFF));
        return v;
    }
    if (kind.substr(0, 4) == L"hex(" && kind.back() == L')') {
        auto t = text::ToInteger(text::WideToUtf8(kind.substr(4, kind.size() - 5)), 10);
        if (!t || *t < 0 || *t > 0xFFFFFFFFLL) return std::nullopt;
        v.type = static_cast<DWORD>(*t);
        std::string hex = text::WideToUtf8(data);
        for (size_t i = 0; i < hex.size();) {
            size_t comma = hex.find(',', i);
            if (comma == std::string::npos) comma = hex.size();
            auto b = text::ToInteger(hex.substr(i, comma - i), 16);
            if (!b || *b < 0 || *b > 255) return std::nullopt;
            v.bytes.push_back(static_cast<BYTE>(*b));
            i = comma + 1;
        }
        return v;
    }
    return std::nullopt;
}

std::wstring Hex(unsigned value, int digits) {
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring out(digits, L'0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 0xF];
    return out;
}

std::wstring SerializeValue(const RegistryValue& v) {
    std::wstring line = v.name.empty() ? L"@" : L"\"" + Escape(v.name, true) + L"\"";
    line += L"=";
    if (const wchar_t* name = TypeName(v.type)) return line + name + L":" + Escape(v.text, false);
    if (v.type == kDword && v.bytes.size() == 4) {
        unsigned n = v.bytes[0] | (v.bytes[1] << 8) | (v.bytes[2] << 16) | (unsigned(v.bytes[3]) << 24);
        return line + L"dword:" + Hex(n, 8);
    }
    line += L"hex(" + text::Utf8ToWide(text::FormatInteger(v.type)) + L"):";
    for (size_t i = 0; i < v.bytes.size(); ++i) line += (i ? L"," : L"") + Hex(v.bytes[i], 2);
    return line;
}

} // namespace

std::wstring RegistryTree::Fold(std::wstring_view name) { return text::AsciiLower(name); }

std::optional<RegistryTree> RegistryTree::Parse(std::wstring_view text, size_t* badLine) {
    RegistryTree tree;
    RegistryKey* current = nullptr;
    size_t pos = 0, number = 0;
    auto bad = [&]() -> std::optional<RegistryTree> {
        if (badLine) *badLine = number;
        return std::nullopt;
    };
    while (pos < text.size()) {
        ++number;
        size_t end = text.find(L'\n', pos);
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        if (line.empty() || line.front() == L';') continue;
        if (line.front() == L'[') {
            if (line.back() != L']') return bad();
            // Key names hold no control characters or backslashes, so paths
            // are stored as they are.
            current = &tree.Create(line.substr(1, line.size() - 2));
            continue;
        }
        std::optional<RegistryValue> v = ParseValue(line);
        if (!v) return bad();
        if (!current) current = &tree.Create(L"");
        if (RegistryValue* old = FindValue(*current, v->name))
            *old = std::move(*v);
        else
            current->values.push_back(std::move(*v));
    }
    return tree;
}

std::wstring RegistryTree::Serialize(std::wstring_view title) const {
    std::wstring out = L"; " + std::wstring(title) + L"\n";
    for (const auto& [folded, key] : keys_) {
        if (key.path.empty() && key.values.empty()) continue;
        out += L"\n[" + key.path + L"]\n";
        for (const RegistryValue& v : key.values) out += SerializeValue(v) + L"\n";
    }
    return out;
}

RegistryKey* RegistryTree::Find(std::wstring_view path) {
    if (path.empty()) return &Create(L"");
    auto it = keys_.find(Fold(path));
    return it == keys_.end() ? nullptr : &it->second;
}

RegistryKey& RegistryTree::Create(std::wstring_view path, bool* created) {
    if (created) *created = false;
    // Parents first, so every stored key has its whole path stored.
    for (size_t at = path.find(L'\\'); at != std::wstring_view::npos; at = path.find(L'\\', at + 1)) {
        std::wstring parent(path.substr(0, at));
        auto& k = keys_[Fold(parent)];
        if (k.path.empty()) k.path = parent;
    }
    auto [it, isNew] = keys_.try_emplace(Fold(path));
    if (isNew) it->second.path = std::wstring(path);
    if (created) *created = isNew;
    return it->second;
}

void RegistryTree::RemoveTree(std::wstring_view path) {
    std::wstring folded = Fold(path);
    std::wstring prefix = folded + L"\\";
    for (auto it = keys_.begin(); it != keys_.end();) {
        if (it->first == folded || it->first.compare(0, prefix.size(), prefix) == 0)
            it = keys_.erase(it);
        else
            ++it;
    }
}

bool RegistryTree::HasChildren(std::wstring_view path) const { return !Children(path).empty(); }

std::vector<std::wstring> RegistryTree::Children(std::wstring_view path) const {
    std::wstring prefix = path.empty() ? L"" : Fold(path) + L"\\";
    std::vector<std::wstring> out;
    for (auto it = keys_.lower_bound(prefix); it != keys_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        if (it->first.size() == prefix.size()) continue;
        if (it->first.find(L'\\', prefix.size()) != std::wstring::npos) continue;
        out.push_back(it->second.path.substr(prefix.size()));
    }
    return out;
}

RegistryValue* RegistryTree::FindValue(RegistryKey& key, std::wstring_view name) {
    std::wstring folded = Fold(name);
    for (RegistryValue& v : key.values)
        if (Fold(v.name) == folded) return &v;
    return nullptr;
}

} // namespace kel::win
