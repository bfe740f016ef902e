#pragma once
// The co-process's end of its channel to the runtime: whole messages read
// and written on two descriptors of its own. Any failure to read or write
// means the runtime is gone, and the co-process ends at once.
#include "platform/espeak/wire.h"

namespace kel::espeak {

class MessageStream {
public:
    // Takes over standard input and output for the messages; eSpeak's own
    // writes to standard output then go to standard error.
    MessageStream();
    wire::Message Read();
    // True when the runtime has asked, since the synthesis began, to stop it.
    bool StopAsked();
    void Write(wire::Writer& message);
    // Ends the program when the runtime closes its end, even while eSpeak
    // is busy or stuck.
    void EndWithRuntime();

private:
    int in_ = -1;
    int out_ = -1;
};

} // namespace kel::espeak
