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
// file is missing or cannot be read. It is read as an input file
// (platform/files): no regular file, or one larger than files::kProfileBound,
// is not read and reads as a missing file.
std::shared_ptr<const ProfileFile> ReadProfile(const std::wstring& path);
// Why the file at path could not be read ("it is a FIFO, not a regular
// file", "Permission denied"); empty when it was read or is missing. Inside
// a scope this is the scope's reading of it.
std::string ProfileProblem(const std::wstring& path);
// A write changed the file: the scope's parse of it is no longer the file.
void ForgetProfile(const std::wstring& path);
// How many times the process has read a profile file, for tests that count
// the work a reader does.
unsigned long ProfileReadCount();

} // namespace kel::win
