#pragma once
// The pid of a process that has ended and been waited for: a writer that is
// gone, for the tests of what such a writer leaves behind.
#include <sys/wait.h>
#include <unistd.h>

namespace kel::testing {

inline pid_t GonePid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace kel::testing
