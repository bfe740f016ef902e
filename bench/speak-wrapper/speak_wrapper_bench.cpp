// bench-speak-wrapper: what ./speak costs over the program it runs, once the
// build is done. ./speak (the wrapper at the top of the tree) and
// build/bin/speak speak the same text to the same file in every round, beside
// the wrapper's two own steps run alone: the build with nothing to do
// (cmake --build build --target speak) and the voices' registration
// (build/bin/speak-setup). The four run in rounds, each round in another
// order, every other one backwards. Printed are the medians over the rounds
// of wall time and of CPU time (the program and every program it waited
// for), the median of each round's wrapper minus program (the overhead) and
// the ratio of the medians.
//   bench-speak-wrapper [--rounds N] [--text TEXT] [--voice NAME] [--root DIR]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text/numbers.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Run {
    bool ok = false;
    double wallMs = 0, cpuMs = 0;
    std::string errors; // the end of its standard error
};

// argv (a path, or a name found on PATH) run in folder, its output thrown
// away and its errors kept in a file; the wall time from the fork to the end,
// the CPU time from wait4 (the program's own and that of every program it
// waited for).
Run RunOnce(const std::vector<std::string>& argv, const fs::path& folder) {
    Run run;
    const fs::path errors = folder / "stderr.txt";
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (null < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(126);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (pid < 0) return run;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(errors, std::ios::binary);
    run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (run.errors.size() > 400) run.errors.erase(0, run.errors.size() - 400);
    return run;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

int Usage(bool asked) {
    std::printf("Usage: bench-speak-wrapper [--rounds N] [--text TEXT] [--voice NAME] [--root DIR]\n"
                "Runs ./speak and build/bin/speak of the tree DIR (default the one it was built from) on the\n"
                "same text (default a short sentence) with the voice NAME (default Dalo), in N rounds (default\n"
                "21) beside the wrapper's own steps alone (the build with nothing to do, speak-setup), and\n"
                "prints the medians of wall and CPU time, the median of the rounds' wrapper minus program,\n"
                "and the ratio. Build the tree first (./speak or ./check).\n");
    return asked ? 0 : 2;
}

struct Program {
    const char* name;
    std::vector<std::string> argv;
    std::vector<double> wall, cpu;
    int failed = 0;
    std::string lastErrors;
};

} // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    std::string text = "\u0633\u0644\u0627\u0645 \u062F\u0646\u06CC\u0627.", voice = "Dalo";
    fs::path root = KELMORO_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            auto n = kel::text::ToInteger(std::string(argv[++i]));
            if (!n || *n < 1) return Usage(false);
            rounds = static_cast<int>(*n);
        } else if (a == "--text" && i + 1 < argc) {
            text = argv[++i];
        } else if (a == "--voice" && i + 1 < argc) {
            voice = argv[++i];
        } else if (a == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else {
            return Usage(a == "-h" || a == "--help");
        }
    }
    std::error_code error;
    root = fs::canonical(root, error);
    const fs::path build = root / "build";
    if (error || !fs::exists(root / "speak") || !fs::exists(build / "bin" / "speak")) {
        std::fprintf(stderr, "bench-speak-wrapper: no ./speak and build/bin/speak under %s; build it first\n",
                     root.c_str());
        return 2;
    }
    const fs::path scratch = fs::temp_directory_path() / ("bench-speak-wrapper-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const std::string wav = (scratch / "out.wav").string();

    Program programs[] = {
        {"./speak", {(root / "speak").string(), "--voice", voice, "-o", wav, text}, {}, {}, 0, {}},
        {"build/bin/speak", {(build / "bin" / "speak").string(), "--voice", voice, "-o", wav, text}, {}, {}, 0, {}},
        {"nothing to build", {"cmake", "--build", build.string(), "--target", "speak"}, {}, {}, 0, {}},
        {"speak-setup", {(build / "bin" / "speak-setup").string()}, {}, {}, 0, {}},
    };
    constexpr size_t kWrapper = 0, kProgram = 1, kCount = std::size(programs);

    // Once each first, not counted: a build still due is done here, and the
    // files every call reads are in memory.
    const Run warm = RunOnce(programs[kWrapper].argv, scratch);
    if (!warm.ok) {
        std::fprintf(stderr, "bench-speak-wrapper: ./speak failed: %s\n", warm.errors.c_str());
        fs::remove_all(scratch);
        return 1;
    }
    const bool builtFirst = warm.errors.find("building the voices") != std::string::npos;
    for (size_t p = 1; p < kCount; ++p) RunOnce(programs[p].argv, scratch);

    const std::string loadBefore = LoadAverage();
    std::vector<double> overhead, overheadCpu;
    for (int r = 0; r < rounds; ++r) {
        Run runs[kCount];
        for (size_t k = 0; k < kCount; ++k) {
            size_t p = (k + static_cast<size_t>(r)) % kCount;
            if (r % 2) p = kCount - 1 - p;
            runs[p] = RunOnce(programs[p].argv, scratch);
            Program& program = programs[p];
            if (!runs[p].ok) {
                ++program.failed;
                program.lastErrors = runs[p].errors;
                continue;
            }
            program.wall.push_back(runs[p].wallMs);
            program.cpu.push_back(runs[p].cpuMs);
        }
        if (runs[kWrapper].ok && runs[kProgram].ok) {
            overhead.push_back(runs[kWrapper].wallMs - runs[kProgram].wallMs);
            overheadCpu.push_back(runs[kWrapper].cpuMs - runs[kProgram].cpuMs);
        }
    }
    const std::string loadAfter = LoadAverage();
    fs::remove_all(scratch);

    std::printf("bench-speak-wrapper: %s, medians of %d rounds; load average %s before, %s after%s\n\n", root.c_str(),
                rounds, loadBefore.c_str(), loadAfter.c_str(),
                builtFirst ? " (the first call built what had changed)" : "");
    std::printf("%-17s %10s %10s\n", "", "wall ms", "CPU ms");
    int failed = 0;
    for (const Program& p : programs) {
        std::printf("%-17s %10.1f %10.1f\n", p.name, Median(p.wall), Median(p.cpu));
        if (p.failed) std::printf("%17s %d runs failed: %s\n", "", p.failed, p.lastErrors.c_str());
        failed += p.failed;
    }
    std::printf("\n./speak over build/bin/speak: %.1f ms more (CPU %.1f ms more), %.2f times the wall time\n",
                Median(overhead), Median(overheadCpu),
                Median(programs[kWrapper].wall) / Median(programs[kProgram].wall));
    return failed ? 1 : 0;
}
