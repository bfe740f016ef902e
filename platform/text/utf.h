#pragma once
// Conversions between the encodings that meet at file and API boundaries.
// Inside the system text is wchar_t (UTF-32 here); files and fields defined
// as UTF-16 are converted here and nowhere else. Invalid input becomes
// U+FFFD rather than failing, so a damaged file never stops a voice.
#include <string>
#include <string_view>

namespace kel::text {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

std::wstring Utf16ToWide(std::u16string_view utf16);
std::u16string WideToUtf16(std::wstring_view wide);

// Little-endian byte forms, as the files store them. An odd trailing byte is dropped.
std::wstring Utf16LeBytesToWide(std::string_view bytes);
std::string WideToUtf16LeBytes(std::wstring_view wide);

// Number of UTF-16 code units the text takes.
size_t Utf16Length(std::wstring_view wide);

} // namespace kel::text
