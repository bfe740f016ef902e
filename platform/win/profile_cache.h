#pragma once
// One reading of a profile file for a run of reads. A reader that asks for
// many keys one call at a time (the engine's voices.ini read asks for about
// thirty) would otherwise open and parse the whole file for each. While a
// ProfileReadScope lives on a thread, the profile functions called on that
// thread parse each file once and answer from that parse; a write through
// WritePrivateProfileStringW on the thread drops the file's parse. Outside a
// scope every call reads the file afresh.
#include <memory>
#include <string>

#include "platform/win/profile_file.h"

namespace kel::win {

class ProfileReadScope {
public:
    ProfileReadScope();
    ~ProfileReadScope();
    ProfileReadScope(const ProfileReadScope&) = delete;
    ProfileReadScope& operator=(const ProfileReadScope&) = delete;
};

// The parsed file, from the thread's scope when one is open; null when the
// file cannot be opened or read, or is a folder.
std::shared_ptr<const ProfileFile> ReadProfile(const std::wstring& path);
// A write changed the file: the scope's parse of it is no longer the file.
void ForgetProfile(const std::wstring& path);
// How many times the process has read a profile file, for tests that count
// the work a reader does.
unsigned long ProfileReadCount();

} // namespace kel::win
