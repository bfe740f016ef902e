#pragma once
// The runtime's end of its channel to the eSpeak co-process
// (kel-espeak-coprocess, beside this library): the program started, whole
// messages sent and received, and a co-process that ended or stopped
// answering seen as such. What the co-process writes to its standard error
// (eSpeak's own messages) goes to the host's, as if eSpeak ran there.
#include <optional>
#include <string>

#include "platform/espeak/wire.h"
#include "platform/process/child_process.h"

namespace kel::espeak {

class CoprocessChannel {
public:
    // Starts the co-process unless it runs; false with the reason in error.
    bool Start(std::string& error);
    bool Running() const { return child_.Running(); }
    // False when it ended since it last answered (it is then forgotten).
    bool Alive();
    pid_t Pid() const { return child_.Pid(); }
    // False when the co-process is gone; Ended() then says how.
    bool Send(wire::Writer& message);
    // The next message, waiting at most timeoutMs; none when the co-process
    // ended or stopped answering (it is then killed): Ended() says how.
    std::optional<wire::Message> Receive(int timeoutMs);
    // Kills the co-process and forgets it.
    void Stop();
    // How the last co-process ended ("killed by signal 6").
    const std::string& Ended() const { return ended_; }

private:
    void Lost(const std::string& how);
    void TakeChunks();

    process::ChildProcess child_;
    std::vector<process::ChildProcess::Chunk> chunks_;
    std::string buffer_;
    std::string ended_;
    bool outputEnded_ = false;
};

} // namespace kel::espeak
