#pragma once
// Message formatting with "{}" placeholders, filled in order. It replaces the
// printf family for text: no "%S"/"%ls", whose meaning differs between
// compilers, and no locale. Wide and narrow (UTF-8) strings, integers,
// floating-point values and single characters are accepted in either form.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace kel::text {
namespace format_detail {

inline std::wstring Piece(std::wstring_view s) { return std::wstring(s); }
inline std::wstring Piece(const std::wstring& s) { return s; }
inline std::wstring Piece(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(L"(null)"); }
inline std::wstring Piece(std::string_view s) { return Utf8ToWide(s); }
inline std::wstring Piece(const std::string& s) { return Utf8ToWide(s); }
inline std::wstring Piece(const char* s) { return s ? Utf8ToWide(s) : std::wstring(L"(null)"); }
inline std::wstring Piece(wchar_t c) { return std::wstring(1, c); }
inline std::wstring Piece(char c) { return std::wstring(1, static_cast<wchar_t>(static_cast<unsigned char>(c))); }
inline std::wstring Piece(bool b) { return b ? L"true" : L"false"; }
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t>) std::wstring Piece(T v) {
    if constexpr (std::is_signed_v<T>)
        return Utf8ToWide(FormatInteger(static_cast<int64_t>(v)));
    else if (v > static_cast<unsigned long long>(INT64_MAX))
        return Utf8ToWide(std::to_string(v));
    else
        return Utf8ToWide(FormatInteger(static_cast<int64_t>(v)));
}
template <std::floating_point T>
std::wstring Piece(T v) {
    return Utf8ToWide(FormatDouble(static_cast<double>(v)));
}

inline void Fill(std::wstring& out, std::wstring_view pattern) { out.append(pattern); }

template <typename First, typename... Rest>
void Fill(std::wstring& out, std::wstring_view pattern, const First& first, const Rest&... rest) {
    size_t at = pattern.find(L"{}");
    if (at == std::wstring_view::npos) {
        out.append(pattern);
        return;
    }
    out.append(pattern.substr(0, at));
    out.append(Piece(first));
    Fill(out, pattern.substr(at + 2), rest...);
}

} // namespace format_detail

template <typename... Args>
std::wstring Format(std::wstring_view pattern, const Args&... args) {
    std::wstring out;
    format_detail::Fill(out, pattern, args...);
    return out;
}

template <typename... Args>
std::string FormatUtf8(std::wstring_view pattern, const Args&... args) {
    return WideToUtf8(Format(pattern, args...));
}

} // namespace kel::text
