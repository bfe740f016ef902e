#include "engines/settings/ini.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "platform/win/profile.h"
#include "platform/win/profile_cache.h"
#include "platform/win/profile_file.h"

namespace {

constexpr DWORD kStep = 512;
constexpr size_t kNumberField = 64;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r'; }

int Digit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'z') return c - L'a' + 10;
    if (c >= L'A' && c <= L'Z') return c - L'A' + 10;
    return 99;
}

// strtoul with a 32-bit unsigned long: saturates at 0xFFFFFFFF, then negates.
// digits tells whether any digit was read.
uint32_t ToUnsigned32(const std::wstring& text, int base, bool* digits = nullptr) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    if (base == 16 && i + 2 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X') &&
        Digit(text[i + 2]) < 16)
        i += 2;
    uint64_t value = 0;
    bool saturated = false;
    if (digits) *digits = i < text.size() && Digit(text[i]) < base;
    for (; i < text.size() && Digit(text[i]) < base; ++i) {
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(Digit(text[i]));
        if (value > 0xFFFFFFFFull) {
            saturated = true;
            value = 0xFFFFFFFFull;
        }
    }
    if (saturated) return 0xFFFFFFFFu;
    uint32_t result = static_cast<uint32_t>(value);
    return negative ? 0u - result : result;
}

int ValidBase(int base) { return base == 2 || base == 8 || base == 10 || base == 16 ? base : 10; }

std::wstring Digits(uint32_t value, int base) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out;
    do {
        out += kDigits[value % static_cast<unsigned>(base)];
        value /= static_cast<unsigned>(base);
    } while (value);
    std::reverse(out.begin(), out.end());
    return out;
}

bool FoldEquals(const std::wstring& a, const wchar_t* b) { return kel::win::EqualsNoCase(a, b); }

} // namespace

CIni::~CIni() = default;

void CIni::SetFilePath(LPCWSTR path) {
    if (path)
        path_ = std::wstring(path);
    else
        path_.reset();
}

std::wstring CIni::Fetch(LPCWSTR section, LPCWSTR key, LPCWSTR def) const {
    if (!section || !key) return def ? def : L"";
    std::vector<wchar_t> buffer;
    // The buffer doubles: growing it by a fixed step would copy a long value
    // once per step.
    for (DWORD size = kStep + 1;; size = 2 * size - 1) {
        buffer.assign(size, 0);
        DWORD got = GetPrivateProfileStringW(section, key, def ? def : L"", buffer.data(), size, GetFilePath());
        if (got + 1 < size) return std::wstring(buffer.data(), got);
    }
}

std::wstring CIni::FetchNumberText(LPCWSTR section, LPCWSTR key) const {
    std::wstring text = Fetch(section, key, nullptr);
    if (text.size() > kNumberField) text.resize(kNumberField);
    return text;
}

DWORD CIni::ReadText(LPCWSTR section, LPCWSTR key, LPWSTR buffer, DWORD capacity, LPCWSTR def) const {
    if (!buffer || capacity == 0) return 0;
    buffer[0] = 0;
    std::wstring value = Fetch(section, key, def);
    size_t copied = std::min<size_t>(value.size(), capacity - 1);
    std::copy_n(value.begin(), copied, buffer);
    buffer[copied] = 0;
    return static_cast<DWORD>(std::min<size_t>(value.size(), capacity));
}

int32_t CIni::ReadInt(LPCWSTR section, LPCWSTR key, int32_t def, int base) const {
    return static_cast<int32_t>(ReadUnsigned(section, key, static_cast<uint32_t>(def), base));
}

uint32_t CIni::ReadUnsigned(LPCWSTR section, LPCWSTR key, uint32_t def, int base) const {
    std::wstring text = FetchNumberText(section, key);
    if (text.empty()) return def;
    bool digits = false;
    const uint32_t value = ToUnsigned32(text, ValidBase(base), &digits);
    if (digits) return value;
    unreadable_.push_back({section, key, Fetch(section, key, nullptr)});
    return def;
}

bool CIni::ReadFlag(LPCWSTR section, LPCWSTR key, bool def) const {
    std::wstring text = FetchNumberText(section, key);
    if (text.empty()) return def;
    if (FoldEquals(text, L"true") || FoldEquals(text, L"yes")) return true;
    bool digits = false;
    const uint32_t value = ToUnsigned32(text, 10, &digits);
    if (digits) return value != 0;
    if (FoldEquals(text, L"false") || FoldEquals(text, L"no")) return false;
    unreadable_.push_back({section, key, Fetch(section, key, nullptr)});
    return def;
}

bool CIni::HasSection(LPCWSTR section) const {
    if (!section) return false;
    std::vector<wchar_t> buffer;
    DWORD got = 0;
    for (DWORD size = kStep;; size *= 2) {
        buffer.assign(size, 0);
        got = GetPrivateProfileSectionNamesW(buffer.data(), size, GetFilePath());
        if (got + 2 < size) break;
    }
    for (const wchar_t* name = buffer.data(); *name; name += std::wcslen(name) + 1)
        if (kel::win::EqualsNoCase(name, section)) return true;
    return false;
}

std::string CIni::FileProblem() const { return path_ ? kel::win::ProfileProblem(*path_) : std::string(); }

bool CIni::StoreText(LPCWSTR section, LPCWSTR key, LPCWSTR value) {
    if (!section || !key || !path_) return false;
    return WritePrivateProfileStringW(section, key, value ? value : L"", path_->c_str()) != FALSE;
}

bool CIni::StoreInt(LPCWSTR section, LPCWSTR key, int32_t value, int base) {
    base = ValidBase(base);
    if (base == 10) {
        std::wstring text = value < 0 ? L"-" + Digits(0u - static_cast<uint32_t>(value), 10) : Digits(value, 10);
        return StoreText(section, key, text.c_str());
    }
    return StoreText(section, key, Digits(static_cast<uint32_t>(value), base).c_str());
}

bool CIni::StoreUnsigned(LPCWSTR section, LPCWSTR key, uint32_t value, int base) {
    return StoreText(section, key, Digits(value, ValidBase(base)).c_str());
}

bool CIni::StoreFlag(LPCWSTR section, LPCWSTR key, bool value) { return StoreInt(section, key, value ? 1 : 0, 10); }
