#pragma once
// The version of the installation the program belongs to, as the About box
// names it; the update check compares the feed's versions with it.
namespace ormandel {

inline constexpr const char* kProgramVersion = "3.0";

} // namespace ormandel
