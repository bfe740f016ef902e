#include "platform/process/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace kel::process {
namespace {

// A child that takes none of its input for this long is taken as hung.
constexpr int kStallMs = 10000;
// One look at a stream takes at most this much, so a child that writes
// without end cannot keep a call reading; of its error stream a call keeps
// only the last kErrorKept bytes.
constexpr size_t kReadAtOnce = 1 << 18;
constexpr size_t kErrorKept = 1 << 16;

std::string Why(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// The child's ends must not already be 0, 1 or 2, or the dup2 of the spawn
// would leave them close-on-exec.
bool AboveStandardStreams(int& fd) {
    if (fd > 2) return true;
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (moved < 0) return false;
    close(fd);
    fd = moved;
    return true;
}

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

void ChildProcess::Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

bool ChildProcess::Start(const std::vector<std::string>& argv, std::string& error) {
    Stop();
    if (argv.empty()) {
        error = "no program to run";
        return false;
    }
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    auto closeAll = [&] {
        for (int* pair : {in, out, err}) {
            Close(pair[0]);
            Close(pair[1]);
        }
    };
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
        pipe2(err, O_CLOEXEC) != 0) {
        error = Why("cannot create the child's streams", errno);
        closeAll();
        return false;
    }
    if (!AboveStandardStreams(in[1]) || !AboveStandardStreams(out[1]) || !AboveStandardStreams(err[1])) {
        error = Why("cannot place the child's streams", errno);
        closeAll();
        return false;
    }

    SpawnSetup setup;
    posix_spawn_file_actions_adddup2(&setup.actions, in[1], 0);
    posix_spawn_file_actions_adddup2(&setup.actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&setup.actions, err[1], 2);
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    // The host's blocked or ignored signals are not the child's business.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGUSR1, SIGUSR2, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGCHLD})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // A bare name is looked up in PATH, a path is run as it stands.
    auto spawn = argv[0].find('/') == std::string::npos ? posix_spawnp : posix_spawn;
    int spawned = spawn(&pid, args[0], &setup.actions, &setup.attributes, args.data(), environ);
    Close(in[1]);
    Close(out[1]);
    Close(err[1]);
    if (spawned != 0) {
        error = Why(("cannot run " + argv[0]).c_str(), spawned);
        closeAll();
        return false;
    }
    pid_ = pid;
    input_ = in[0];
    output_ = out[0];
    error_ = err[0];
    fcntl(output_, F_SETFL, fcntl(output_, F_GETFL) | O_NONBLOCK);
    fcntl(error_, F_SETFL, fcntl(error_, F_GETFL) | O_NONBLOCK);
    return true;
}

void ChildProcess::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        Reap();
    }
    Close(input_);
    Close(output_);
    Close(error_);
}

std::string ChildProcess::Reap() {
    std::string how = "ended";
    if (pid_ > 0) {
        int status = 0;
        pid_t done;
        do {
            done = waitpid(pid_, &status, 0);
        } while (done < 0 && errno == EINTR);
        // ECHILD: the host reaps its children itself, so the status is lost.
        if (done == pid_ && WIFEXITED(status))
            how = "exit status " + std::to_string(WEXITSTATUS(status));
        else if (done == pid_ && WIFSIGNALED(status))
            how = "killed by signal " + std::to_string(WTERMSIG(status));
        pid_ = -1;
    }
    Close(input_);
    Close(output_);
    Close(error_);
    return how;
}

void ChildProcess::ReadReady(int fd, Stream stream, std::vector<Chunk>& received) {
    char buffer[65536];
    for (size_t taken = 0; taken < kReadAtOnce;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            taken += static_cast<size_t>(n);
            if (received.empty() || received.back().stream != stream || received.back().ended)
                received.push_back({stream, {}, false});
            std::string& bytes = received.back().bytes;
            bytes.append(buffer, static_cast<size_t>(n));
            if (stream == Stream::Error && bytes.size() > kErrorKept) bytes.erase(0, bytes.size() - kErrorKept);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        received.push_back({stream, {}, true});
        Close(stream == Stream::Output ? output_ : error_);
        return;
    }
}

bool ChildProcess::Receive(int timeoutMs, std::vector<Chunk>& received) {
    if (output_ < 0 && error_ < 0) return true;
    pollfd fds[2] = {{output_, POLLIN, 0}, {error_, POLLIN, 0}};
    int n;
    do {
        n = poll(fds, 2, timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    // Output first: whatever the child wrote before a line on its error
    // stream is then already taken when that line is looked at.
    if (fds[0].revents) ReadReady(output_, Stream::Output, received);
    if (fds[1].revents) ReadReady(error_, Stream::Error, received);
    if (fds[1].revents && output_ >= 0) ReadReady(output_, Stream::Output, received);
    return true;
}

bool ChildProcess::Send(const std::string& text, std::vector<Chunk>& received) {
    size_t sent = 0;
    // Only input taken counts: a child that floods its error stream and
    // takes nothing is as hung as a silent one.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStallMs);
    while (sent < text.size()) {
        if (input_ < 0) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd fds[3] = {{input_, POLLOUT, 0}, {output_, POLLIN, 0}, {error_, POLLIN, 0}};
        int n;
        do {
            n = poll(fds, 3, static_cast<int>(left));
        } while (n < 0 && errno == EINTR);
        if (n <= 0) return false;
        if (fds[1].revents) ReadReady(output_, Stream::Output, received);
        if (fds[2].revents) ReadReady(error_, Stream::Error, received);
        if (fds[0].revents & (POLLERR | POLLHUP)) return false;
        if (!(fds[0].revents & POLLOUT)) continue;
        ssize_t w = send(input_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w > 0) {
            sent += static_cast<size_t>(w);
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStallMs);
        } else if (w < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
    }
    return true;
}

} // namespace kel::process
