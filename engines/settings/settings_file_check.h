#pragma once
// A voices.ini that is not a settings file at all (bytes that are no text,
// text that is not UTF-8, no general section) is kept aside under a dated
// name before the defaults take its place, so that nothing the user had is
// lost.
#include <ctime>
#include <string>

namespace kel::ini {

enum class SettingsFileFault {
    None,             // a settings file, or no file, or one that cannot be read at all
    NotText,          // a zero byte, or UTF-16 that breaks off
    InvalidUtf8,      // bytes that are no UTF-8
    NoGeneralSection, // text without the general section
};

SettingsFileFault CheckSettingsFile(const std::wstring& path);

// Renames the file to "<name>.bad-YYYYMMDD-HHMMSS" beside it (local time of
// now; "-2", "-3"... after it when that name is taken), never over another
// file. The new path in keptAs; false with the reason in error.
bool KeepBadSettingsFile(const std::wstring& path, std::time_t now, std::wstring& keptAs, std::string& error);

} // namespace kel::ini
