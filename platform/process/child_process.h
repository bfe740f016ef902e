#pragma once
// A program run as a child process with its standard input, output and error
// connected to us. Every descriptor of ours is close-on-exec, so no other
// child of the host inherits one, and the child gets only its three streams.
// The child's input is a socket, so writing to a child that has died answers
// an error instead of raising SIGPIPE in the host. The child is killed and
// reaped when the object goes; when the host dies, the child reads the end of
// its input and ends.
#include <sys/types.h>

#include <string>
#include <vector>

namespace kel::process {

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // argv[0] is the program's path, or a name looked up in PATH. False with
    // the reason in error.
    bool Start(const std::vector<std::string>& argv, std::string& error);
    // Kills and reaps the child, closes our ends.
    void Stop();
    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    enum class Stream { Output, Error };
    struct Chunk {
        Stream stream = Stream::Output;
        std::string bytes; // empty with ended set: that stream reached its end
        bool ended = false;
    };
    // Sends all of text while taking whatever the child writes meanwhile (so
    // neither side can block the other); false when the child stopped reading.
    bool Send(const std::string& text, std::vector<Chunk>& received);
    // Waits up to timeoutMs (-1: without limit) for output from the child and
    // takes all that is there. False on timeout.
    bool Receive(int timeoutMs, std::vector<Chunk>& received);
    // Takes what is there without waiting.
    void Poll(std::vector<Chunk>& received) { Receive(0, received); }
    // After both streams ended: reaps the child and describes how it ended
    // ("exit status 193", "killed by signal 9").
    std::string Reap();

private:
    void ReadReady(int fd, Stream stream, std::vector<Chunk>& received);
    static void Close(int& fd);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
};

} // namespace kel::process
