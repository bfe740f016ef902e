#pragma once
// Runs the host's programs as a user would, each with the registry, per-user
// and log folders inside a scratch folder.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "testing/scratch_dir.h"

namespace speak_test {

struct ProgramRun {
    int status = -1;
    std::string out; // standard output and error
};

inline ProgramRun RunIn(const kel::testing::ScratchDir& dir, const std::string& command) {
    std::string root = dir.Path().string();
    std::string line = "KELMORO_REGISTRY_DIR='" + root + "/registry' KELMORO_USER_DIR='" + root +
                       "/user' XDG_STATE_HOME='" + root + "/state' " + command + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(line.c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The output without the lines the libraries log ("kelmoro: ...").
inline std::string WithoutLog(const std::string& out) {
    std::string kept;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        end = end == std::string::npos ? out.size() : end + 1;
        if (out.compare(at, 9, "kelmoro: ") != 0) kept += out.substr(at, end - at);
        at = end;
    }
    return kept;
}

} // namespace speak_test
