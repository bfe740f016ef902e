#pragma once
// Runs speak or speak-setup the way a user does, with the registry, per-user,
// temporary and log folders inside a test's scratch folder.
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/file_corruptions.h"
#include "testing/scratch_dir.h"

namespace speak_test {

struct ProgramRun {
    int status = -1; // the exit code; -1 when the program did not exit (a signal)
    int signal = 0;  // the signal that ended it
    std::string out; // standard output and error together
};

// command is a shell command line, run with the folder variables exported.
inline ProgramRun RunIn(const kel::testing::ScratchDir& dir, const std::string& command) {
    const std::string root = dir.Path().string();
    const std::string line = "export KELMORO_REGISTRY_DIR='" + root + "/registry' KELMORO_USER_DIR='" + root +
                             "/user' XDG_STATE_HOME='" + root + "/state' TMPDIR='" + root + "/tmp'; " + command +
                             " 2>&1";
    std::filesystem::create_directories(dir.Path() / "tmp");
    ProgramRun run;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    // sh reports a child ended by a signal as 128 + the signal.
    if (run.status > 128 && run.status < 160) run.signal = run.status - 128;
    return run;
}

// A copy of the build in the scratch folder, as a user runs it: the programs
// next to speakProgram linked into bin/, the engine folder runtime linked
// into lib/ file by file (a test may replace one without touching the build),
// and the voices registered by the copy's own speak-setup.
inline ProgramRun LinkedBuild(const kel::testing::ScratchDir& dir, const std::string& speakProgram,
                              const std::string& runtime) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.Path() / "bin");
    for (const char* program : {"speak", "speak-setup"})
        fs::create_hard_link(fs::path(speakProgram).parent_path() / program, dir.Path() / "bin" / program);
    kel::testing::LinkedCopy(runtime, dir.Path() / "lib");
    return RunIn(dir, (dir.Path() / "bin" / "speak-setup").string());
}

// How often text stands in out: a message said once, not twice.
inline size_t Count(const std::string& out, const std::string& text) {
    size_t n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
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

// The 16-bit samples of a WAV file's bytes, after its 44-byte header.
inline std::vector<int16_t> WavSamples(const std::string& wav) {
    std::vector<int16_t> samples;
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(wav[i]) | static_cast<uint8_t>(wav[i + 1]) << 8));
    return samples;
}

// The size of the samples that a WAV file's header gives.
inline uint32_t WavDataBytes(const std::string& wav) {
    uint32_t bytes = 0;
    for (size_t i = 44; i-- > 40 && i < wav.size();) bytes = bytes << 8 | static_cast<uint8_t>(wav[i]);
    return bytes;
}

// The loudest sample's magnitude.
inline int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

} // namespace speak_test
