// The eSpeak co-process: the one program of ours that loads libespeak-ng.
// espeak-ng 1.51 aborts and corrupts memory on some texts; here, that ends
// this process alone, and the runtime in the host starts another.
#include <signal.h>

#include "platform/espeak/coprocess/espeak_server.h"
#include "platform/espeak/coprocess/message_stream.h"

int main() {
    // A write to a runtime that is gone fails instead of killing us quietly.
    signal(SIGPIPE, SIG_IGN);
    kel::espeak::MessageStream stream;
    stream.EndWithRuntime();
    kel::espeak::EspeakServer server(stream);
    server.Run();
}
