#pragma once
// A D-Bus bus of a test's own (a session bus, or the accessibility bus a
// screen reader listens on), run by dbus-daemon, without any service it
// could start; stopped when the test lets go of it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "testing/scratch_dir.h"

extern char** environ;

namespace ormandel::fakes {

// A server process of one test (a session bus) that tells
// where it listens in one line written to a descriptor named on its command
// line; stopped when the test ends.
class Daemon {
public:
    // "{fd}" in an argument stands for the descriptor's number.
    explicit Daemon(std::vector<std::string> args) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        for (std::string& a : args)
            if (size_t at = a.find("{fd}"); at != std::string::npos) a.replace(at, 4, std::to_string(fds[1]));
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end stays open in the server under its own number.
        posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        pollfd p {fds[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') line_ += c;
        close(fds[0]);
    }
    ~Daemon() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;
    const std::string& Line() const { return line_; }

private:
    pid_t pid_ = -1;
    std::string line_;
};

// A session bus of the test's own, without any service it could start.
class PrivateBus {
public:
    // name: the socket's and the configuration's name in the folder.
    explicit PrivateBus(const kel::testing::ScratchDir& dir, const std::string& name = "bus")
        : config_(Config(dir, name)),
          daemon_({DBUS_DAEMON_PROGRAM, "--config-file=" + config_, "--nofork", "--print-address={fd}"}) {}
    const std::string& Address() const { return daemon_.Line(); }

private:
    static std::string Config(const kel::testing::ScratchDir& dir, const std::string& name) {
        const std::string config = (dir.Path() / (name + ".conf")).string();
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                 "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:path="
                              << (dir.Path() / name).string()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>\n";
        return config;
    }
    std::string config_;
    Daemon daemon_;
};

} // namespace ormandel::fakes
