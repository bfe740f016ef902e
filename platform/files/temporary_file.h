#pragma once
// Files replaced whole or not at all: a writer writes the new file beside its
// target under a hidden name of its own making and renames it over the
// target once it is whole. The name is
// ".<target's name>.<pid>-<n>.<check>.tmp": n tells apart the files one
// process makes for one target, and check, 16 hex digits, is worked out from
// the target's whole name, the pid and n, so no name a user gives a file is
// taken for one. The target's name is cut (at a character) where the whole
// would pass the folder's name limit, so a target of any name that fits has
// one. A writer that is killed leaves its file behind; a later writer of the
// same target removes it once its writer is gone: no process has its pid and
// no one holds it locked (a writer in another pid namespace still does).
#include <sys/types.h>

#include <string>

namespace kel::files {

// The name the writer with pid gives its n-th file for target, beside it.
std::string TemporaryName(const std::string& target, pid_t writer, unsigned n);

// Creates a new file at the first TemporaryName(target, this pid, n) that is
// free, with mode (before the umask), for writing, close-on-exec and locked
// for as long as it is open; name receives its path. Nothing there is
// removed or written. -1, with errno set, when it cannot be made.
int CreateTemporaryFile(const std::string& target, mode_t mode, std::string& name);

// Removes the files of target's temporary names that their writers left:
// this user's regular files with no other link, whose writers are gone.
// Those of this process and of live writers stay, and so does every other
// name.
void RemoveStaleTemporaryFiles(const std::string& target);

} // namespace kel::files
