#pragma once
// Files replaced whole or not at all: a writer writes the new file beside its
// target under a name of its own, "<target>.<pid>.tmp" (or "<target>.<pid>-<n>.tmp"
// for a writer that makes several at once), and renames it over the target
// once it is whole. A writer that is killed leaves its file behind; a later
// writer of the same target removes it once its writer is gone: no process
// has its pid and no one holds it locked (a writer in another pid namespace
// still does).
#include <sys/types.h>

#include <string>

namespace kel::files {

// The name this process gives target's new file.
std::string TemporaryName(const std::string& target);

// Creates TemporaryName(target) with mode (before the umask), for writing,
// close-on-exec and locked for as long as it is open; name receives its
// path. A file at that name was left by an earlier process of this pid and
// is replaced. One writer of a target at a time in a process. -1, with errno
// set, when it cannot be made.
int CreateTemporaryFile(const std::string& target, mode_t mode, std::string& name);

// Removes the files of target's temporary names whose writers are gone;
// those of this process and of live writers stay.
void RemoveStaleTemporaryFiles(const std::string& target);

} // namespace kel::files
