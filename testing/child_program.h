#pragma once
// A program run beside the test as a user runs it: started with arguments
// and environment values of the test's choosing (the test's own environment
// without DISPLAY, WAYLAND_DISPLAY and DBUS_SESSION_BUS_ADDRESS, unless
// given: it never reaches the desktop the tests run on), its standard error,
// or its standard output and error together, read as it writes them. The
// program is killed when the test lets go of it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace kel::testing {

class ChildProgram {
public:
    enum class Read { Errors, OutputAndErrors };

    ChildProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env, Read read = Read::Errors) {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            std::string name = entry.substr(0, entry.find('='));
            if (!env.count(name) && name != "DISPLAY" && name != "WAYLAND_DISPLAY" &&
                name != "DBUS_SESSION_BUS_ADDRESS")
                environment.push_back(entry);
        }
        for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
        std::vector<char*> envp, argv {const_cast<char*>(program.c_str())};
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (read == Read::OutputAndErrors) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        pipe_ = pipeFds[0];
    }
    ~ChildProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (pipe_ >= 0) close(pipe_);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Reads what the program writes until it holds the text, or the time is up.
    bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        return Until([&] { return output_.find(text) != std::string::npos; }, limit);
    }
    // Reads what the program writes, and runs idle (every 50 ms at most),
    // until done() holds, or the time is up.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= end) return false;
            if (idle) idle();
            ReadSome(std::min(end, now + std::chrono::milliseconds(50)));
            // Nothing more will come: only the idle work can still change things.
            if (ended_ && !idle) return done();
            if (ended_) usleep(20000);
        }
        return true;
    }
    // What must go on in the test while it waits (its own event loop, say).
    std::function<void()> idle;
    bool Signal(int signal) const { return pid_ > 0 && kill(pid_, signal) == 0; }
    // The exit status (128 + the signal for a program a signal ended), or -1
    // when the program is still running after the time.
    int Exit(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        if (pid_ <= 0) return -1; // never started, or already reaped: waitpid(-1) would take any child
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                // What it wrote last, up to the end of the output.
                for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500); ReadSome(end);) {}
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(20000);
        }
        return -1;
    }
    const std::string& Output() const { return output_; }
    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

private:
    // Reads what is there, waiting until the end time for something; false at
    // the end of the output or of the time.
    bool ReadSome(std::chrono::steady_clock::time_point end) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        pollfd p {pipe_, POLLIN, 0};
        if (left <= 0 || pipe_ < 0 || poll(&p, 1, left) <= 0) return false;
        char buffer[4096];
        ssize_t n = ::read(pipe_, buffer, sizeof buffer);
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        output_.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int pipe_ = -1;
    bool ended_ = false; // the program closed its end of the pipe
    std::string output_;
};

} // namespace kel::testing
