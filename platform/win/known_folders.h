#pragma once
// The folders the system finds by role rather than by a fixed path. Each
// result ends in '/'.
#include <string>

namespace kel::win {

// The per-user folder of the settings program and the engine (voices.ini,
// dictionaries): $KELMORO_USER_DIR when set, else $XDG_DATA_HOME/Kelmoro/,
// else ~/.local/share/Kelmoro/. Not created here.
std::wstring PerUserFolder();

// The per-user temporary folder: $TMPDIR when set, else /tmp/kelmoro-<uid>/,
// created with mode 0700 and accepted only when it is a real folder owned by
// this user, so no other user can plant files in it. Empty when neither can be had.
std::wstring TempFolder();

// The full path of the shared library or program that holds address, links
// resolved; empty when it cannot be found.
std::wstring ModulePath(const void* address);
// The folder of the shared library or program that holds address.
std::wstring ModuleFolder(const void* address);

// The folder part of a path, up to and including its last '/' or '\\';
// empty when there is none.
std::wstring FolderOf(const std::wstring& path);

} // namespace kel::win
