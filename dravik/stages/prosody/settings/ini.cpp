#include "dravik/stages/prosody/settings/ini.h"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/win/profile.h"
#include "platform/win/profile_file.h"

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

CIni::CIni(std::wstring path) : path_(std::move(path)) {
    if (std::optional<kel::win::ProfileFile> file = kel::win::ProfileFile::Read(path_))
        file_ = std::make_unique<const kel::win::ProfileFile>(std::move(*file));
}

CIni::~CIni() = default;

std::wstring CIni::ReadText(const wchar_t* key) const {
    if (!key) return {};
    // Grow the buffer until the value fits with room to spare.
    for (DWORD size = kBufferStep;; size += kBufferStep) {
        std::vector<wchar_t> buffer(size, L'\0');
        const DWORD got = kel::win::ProfileString(file_.get(), L"general", key, L"", buffer.data(), size);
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

} // namespace nsDSP
