#include "dravik/stages/prosody/settings/ini.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win/profile.h"
#include "platform/win/profile_cache.h"

namespace nsDSP {
namespace {

constexpr size_t kValueLimit = 64;
constexpr DWORD kBufferStep = 512;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring Head(std::wstring text) {
    if (text.size() > kValueLimit) text.resize(kValueLimit);
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return text.substr(i);
}

} // namespace

std::wstring CIni::ReadText(const wchar_t* key) const {
    if (!key) return {};
    // Grow the buffer until the value fits with room to spare.
    for (DWORD size = kBufferStep;; size += kBufferStep) {
        std::vector<wchar_t> buffer(size, L'\0');
        const DWORD got = GetPrivateProfileStringW(L"general", key, L"", buffer.data(), size, path_.c_str());
        if (got + 1 < size || size >= 64 * kBufferStep) return std::wstring(buffer.data(), got);
    }
}

uint32_t CIni::ReadInt(const wchar_t* key, uint32_t def) const {
    const std::wstring text = Head(ReadText(key));
    uint32_t value = 0;
    size_t digits = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') break;
        value = value * 10u + static_cast<uint32_t>(c - L'0'); // wraps like the 32-bit original
        ++digits;
    }
    if (digits == 0) return def;
    return value & 0xFFFFu;
}

std::optional<uint64_t> CIni::ReadWholeInt(const wchar_t* key) const {
    const std::wstring text = Head(ReadText(key));
    uint64_t value = 0;
    size_t digits = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') break;
        const auto digit = static_cast<uint64_t>(c - L'0');
        value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

bool CIni::IsUnreadable(const wchar_t* key, bool integer) const {
    const std::wstring text = Head(ReadText(key));
    if (text.empty()) return false;
    if (integer) return text[0] < L'0' || text[0] > L'9';
    const double none = -1.0, other = -2.0; // a value can equal one default, never both
    return ReadReal(none, key) == none && ReadReal(other, key) == other;
}

double CIni::ReadReal(double def, const wchar_t* key) const {
    const std::wstring text = Head(ReadText(key));
    std::string narrow;
    for (wchar_t c : text) {
        if (c > 0x7F) break;
        narrow += static_cast<char>(c);
    }
    size_t at = 0;
    if (!narrow.empty() && narrow[0] == '+') at = 1;
    double value = 0.0;
    const auto [end, error] = std::from_chars(narrow.data() + at, narrow.data() + narrow.size(), value);
    if (error != std::errc() || end == narrow.data() + at) return def;
    return value;
}

std::string CIni::Problem() const {
    if (std::string problem = kel::win::ProfileProblem(path_); !problem.empty()) return problem;
    const std::shared_ptr<const kel::win::ProfileFile> file = kel::win::ReadProfile(path_);
    if (!file) return std::strerror(ENOENT);
    if (file->FindSection(L"general")) return {};
    for (const kel::win::ProfileSection& section : file->Sections()) {
        if (!section.name.empty()) return "it holds no [general] section";
        for (const kel::win::ProfileEntry& entry : section.entries)
            if (!entry.name.empty()) return "it holds no [general] section";
    }
    return "it is empty";
}

} // namespace nsDSP
