#pragma once
// A program run beside the test as a user runs it: started with arguments
// and environment values of the test's choosing (the test's own environment
// without DISPLAY and WAYLAND_DISPLAY, unless given), its standard error, or
// its standard output and error together, read as it writes them. The
// program is killed when the test lets go of it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
            if (!env.count(name) && name != "DISPLAY" && name != "WAYLAND_DISPLAY") environment.push_back(entry);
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
        auto end = std::chrono::steady_clock::now() + limit;
        while (output_.find(text) == std::string::npos && ReadSome(end)) {}
        return output_.find(text) != std::string::npos;
    }
    bool Signal(int signal) const { return pid_ > 0 && kill(pid_, signal) == 0; }
    // The exit status (128 + the signal for a program a signal ended), or -1
    // when the program is still running after the time.
    int Exit(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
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
        if (n <= 0) return false;
        output_.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int pipe_ = -1;
    std::string output_;
};

} // namespace kel::testing
