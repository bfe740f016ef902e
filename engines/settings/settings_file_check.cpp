#include "engines/settings/settings_file_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "engines/settings/voices_ini.h"
#include "platform/files/input_file.h"
#include "platform/text/utf.h"
#include "platform/win/profile_file.h"

namespace kel::ini {
namespace {

// Moves from to to unless to exists; false with errno set otherwise.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a second name, then the old one goes.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
}

} // namespace

SettingsFileFault CheckSettingsFile(const std::wstring& path) {
    // A file that cannot be read is no file to keep aside: its readers say why.
    const kel::files::InputFile file = kel::files::ReadInputFile(kel::text::WideToUtf8(path), kel::files::kProfileBound);
    if (!file.Read()) return SettingsFileFault::None;
    const std::string& bytes = file.bytes;

    // Valid text comes back byte for byte from its decoding; damaged text
    // holds replacement characters where the damage was.
    std::wstring text;
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) {
        const std::string_view body = std::string_view(bytes).substr(2);
        text = kel::text::Utf16LeBytesToWide(body);
        if (kel::text::WideToUtf16LeBytes(text) != body) return SettingsFileFault::NotText;
    } else {
        std::string_view body = bytes;
        if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
        if (body.find('\0') != std::string_view::npos) return SettingsFileFault::NotText;
        text = kel::text::Utf8ToWide(body);
        if (kel::text::WideToUtf8(text) != body) return SettingsFileFault::InvalidUtf8;
    }
    if (text.find(L'\0') != std::wstring::npos) return SettingsFileFault::NotText;
    if (!kel::win::ProfileFile::Parse(text).FindSection(key::kGeneral)) return SettingsFileFault::NoGeneralSection;
    return SettingsFileFault::None;
}

bool KeepBadSettingsFile(const std::wstring& path, std::time_t now, std::wstring& keptAs, std::string& error) {
    const std::string from = kel::text::WideToUtf8(path);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".bad-%Y%m%d-%H%M%S", &local);
    for (int n = 1; n < 100; ++n) {
        const std::string to = from + stamp + (n == 1 ? std::string() : "-" + std::to_string(n));
        if (RenameNoReplace(from, to)) {
            keptAs = kel::text::Utf8ToWide(to);
            return true;
        }
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return false;
        }
    }
    error = "too many kept copies";
    return false;
}

} // namespace kel::ini
