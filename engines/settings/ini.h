#pragma once
// The profile-file class through which the settings program and the engine
// read voices.ini, and the settings program writes it: typed values over the
// Win32 profile calls, names compared without regard to case.
#include <optional>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

class CIni {
public:
    CIni() = default;
    virtual ~CIni();
    CIni(const CIni&) = delete;
    CIni& operator=(const CIni&) = delete;

    // A null path leaves the object without a path; every read then gives its
    // default and every store fails.
    void SetFilePath(LPCWSTR path);
    LPCWSTR GetFilePath() const { return path_ ? path_->c_str() : nullptr; }

    // Copies the value (or def, null meaning empty, when the key is missing)
    // into buffer, always closed by a null character: at most capacity - 1
    // characters. Returns the value's length, or capacity when it was cut.
    DWORD ReadText(LPCWSTR section, LPCWSTR key, LPWSTR buffer, DWORD capacity, LPCWSTR def) const;
    // The value's first 64 characters converted like strtoul in base 2, 8, 10
    // or 16 (any other base counts as 10; base 16 accepts "0x"), taken as 32
    // bits; def when the value is empty or missing, and when it does not
    // start with a number (it is then noted among the unreadable values).
    int32_t ReadInt(LPCWSTR section, LPCWSTR key, int32_t def, int base = 10) const;
    uint32_t ReadUnsigned(LPCWSTR section, LPCWSTR key, uint32_t def, int base = 10) const;
    // "true" or "yes" in any case, else a non-zero decimal number ("false" and
    // "no" are false); def when the value is empty or missing, and when it is
    // none of these (then noted among the unreadable values).
    bool ReadFlag(LPCWSTR section, LPCWSTR key, bool def) const;
    bool HasSection(LPCWSTR section) const;
    // Why the file is there but was not read (not a regular file, larger
    // than a profile file may be, or the system's reason); empty when it was
    // read or is missing. Every read then gave its default.
    std::string FileProblem() const;

    // A null section or key stores nothing and fails; a null value is empty text.
    bool StoreText(LPCWSTR section, LPCWSTR key, LPCWSTR value);
    // Base 10 signed decimal, 16 upper-case hexadecimal, 8 octal, 2 binary
    // (no leading zeros); any other base counts as 10. Bases other than 10
    // write the 32-bit pattern.
    bool StoreInt(LPCWSTR section, LPCWSTR key, int32_t value, int base = 10);
    bool StoreUnsigned(LPCWSTR section, LPCWSTR key, uint32_t value, int base = 10);
    bool StoreFlag(LPCWSTR section, LPCWSTR key, bool value);

    // The values the number and flag readers could not read, in the order met.
    struct UnreadableValue {
        std::wstring section, key, value;
    };
    const std::vector<UnreadableValue>& Unreadable() const { return unreadable_; }

private:
    std::wstring Fetch(LPCWSTR section, LPCWSTR key, LPCWSTR def) const;
    std::wstring FetchNumberText(LPCWSTR section, LPCWSTR key) const;

    std::optional<std::wstring> path_;
    mutable std::vector<UnreadableValue> unreadable_;
};
