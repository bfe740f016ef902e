#pragma once
// Reads section "general" of a voice's Global.dat through the profile API.
#include <cstdint>
#include <optional>
#include <string>

namespace nsDSP {

class CIni {
public:
    explicit CIni(std::wstring path) : path_(std::move(path)) {}
    virtual ~CIni() = default;

    // The value of key, empty when the key or the file is missing.
    std::wstring ReadText(const wchar_t* key) const;
    // The first 64 characters of the value as an unsigned decimal number
    // (leading blanks skipped, reading stops at the first non-digit), kept to
    // its low 16 bits; def when the value is empty or starts with no digit.
    uint32_t ReadInt(const wchar_t* key, uint32_t def) const;
    // The same number whole (at most UINT64_MAX), to tell whether it fits;
    // none when the value is empty or starts with no digit.
    std::optional<uint64_t> ReadWholeInt(const wchar_t* key) const;
    // The first 64 characters of the value as a decimal number with a point;
    // def when it is empty or starts with no number.
    double ReadReal(double def, const wchar_t* key) const;
    // Whether the key has a value that the reader above cannot take as a
    // number (so it gave its default): an integer or a real one.
    bool IsUnreadable(const wchar_t* key, bool integer) const;

    // Why the file gives no value at all, for the message that names it: the
    // file reader's reason, "it is empty" or "it holds no [general]
    // section"; empty when it has the section.
    std::string Problem() const;

    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

} // namespace nsDSP
