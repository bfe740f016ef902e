#pragma once
// Where an output named on the command line is written. A regular file, or
// a name with nothing there yet, is replaced whole: the new file is written
// beside it and renamed over it once it is finished, so the file that was
// there stays until then. A file with other hard links, which a rename would
// part from them, is written in place (output_file.h). A link names the file
// to replace (the link stays a link); a FIFO, a device or a descriptor's name
// (/dev/stdout, /dev/fd/N) is written as it stands.
#include <sys/types.h>

#include <string>

namespace speak {

struct OutputTarget {
    bool replace = false; // written beside path and renamed over it
    std::string path;     // the file replaced (the end of the links), or the name as given
    bool exists = false;  // a regular file is there now, with its mode and owner
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0; // the names the file has, this one among them
};

// False, with errno set, when name can be no output: a folder, a link loop,
// a file this user may not write.
bool FindOutputTarget(const std::string& name, OutputTarget& target);

// Whether two names lead to one file, through their links: one file that is
// there, or one place a new file would take.
bool SameFile(const std::string& a, const std::string& b);

} // namespace speak
