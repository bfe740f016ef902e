#include "bench/process-bench/process_tree.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

struct Seen {
    std::string name;
    double peakMb = 0;
};

std::vector<pid_t> Children(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; in >> child;) children.push_back(child);
    return children;
}

// The peak and name of a process, as /proc shows them now. The last look
// counts: a peak only grows while a program runs, and a process that has just
// been forked shows its parent's memory until it runs a program of its own.
bool Look(pid_t pid, Seen& seen) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    bool found = false;
    while (std::getline(status, line)) {
        if (line.rfind("Name:", 0) == 0) seen.name = line.substr(line.find_first_not_of(" \t", 5));
        if (line.rfind("VmHWM:", 0) == 0) {
            seen.peakMb = std::atof(line.c_str() + 6) / 1024;
            found = true;
        }
    }
    return found;
}

void Watch(pid_t pid, std::map<pid_t, Seen>& seen) {
    Seen& s = seen[pid];
    if (!Look(pid, s)) return;
    for (pid_t child : Children(pid)) Watch(child, seen);
}

} // namespace

ProcessRun RunWatched(const std::vector<std::string>& argv) {
    ProcessRun run;
    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0) return run;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], 2);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(err[1]);
    if (pid < 0) {
        close(err[0]);
        return run;
    }
    // The error output is read on its own thread, so a full pipe never stops the program.
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
            run.errorOutput.append(buffer, static_cast<size_t>(n));
    });
    // The end is taken by a thread that waits for it; the memory is looked at
    // every millisecond until then.
    int status = 0;
    rusage usage {};
    std::atomic<bool> ended {false};
    Clock::time_point end;
    std::thread waiter([&] {
        wait4(pid, &status, 0, &usage);
        end = Clock::now();
        ended = true;
    });
    std::map<pid_t, Seen> seen;
    while (!ended) {
        Watch(pid, seen);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiter.join();
    run.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    reader.join();
    close(err[0]);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    for (const auto& [child, s] : seen) {
        run.peakSumMb += s.peakMb;
        run.largestPeakMb = std::max(run.largestPeakMb, s.peakMb);
        run.programs.push_back(s.name);
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace bench
