#pragma once
// Run-time loading of our shared libraries by their Windows names: "X.dll"
// means "libX.so" in the same folder. A bare name is looked for beside the
// module that calls (each module links its own copy of this code), then by the
// system's library search; a relative path with a folder is taken from the
// caller's folder, never from the current directory. Backslashes count as
// folder separators. Libraries are opened with RTLD_NOW | RTLD_LOCAL.
#include <string>

#include "platform/win/win_types.h"

// Null on failure, with ERROR_MOD_NOT_FOUND as the last error.
HMODULE LoadLibraryW(LPCWSTR path);
// Null when the library has no such function (ERROR_PROC_NOT_FOUND).
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);

namespace kel::win {

// The file LoadLibraryW looks at first for path.
std::wstring LibraryFileFor(const std::wstring& path);
// The loader's message for the calling thread's last failed load or lookup.
std::string LastLibraryError();

} // namespace kel::win
