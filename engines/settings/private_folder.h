#pragma once
// The per-user folder, made when missing and kept private to its user.
#include <string>

namespace kel::ini {

// Makes folder (and its parents) when missing and gives it mode 0700, never
// through a symbolic link (that would change whatever the link points to)
// and never when another user owns it. False, with the reason, otherwise.
bool EnsurePrivateFolder(const std::string& folder, std::string& error);

} // namespace kel::ini
