#pragma once
// What the co-process does: answers the runtime's messages with eSpeak,
// one at a time, streaming a synthesis's audio a block at a time as eSpeak
// makes it; before each block it looks whether the runtime asked to stop.
//
// eSpeak hangs when it is initialised again and then terminated or
// synchronised, so: a different data folder is one more espeak_Initialize,
// never preceded by espeak_Terminate; espeak_Terminate and
// espeak_Synchronize are never called (synchronous synthesis has returned
// all its audio when espeak_Synth returns).
#include <string>

#include "platform/espeak/coprocess/espeak_library.h"
#include "platform/espeak/coprocess/message_stream.h"

namespace kel::espeak {

class EspeakServer {
public:
    explicit EspeakServer(MessageStream& stream) : stream_(stream) {}
    // Answers messages until the runtime goes.
    [[noreturn]] void Run();

private:
    void Initialise(wire::Reader& in);
    void Setup(wire::Reader& in);
    void LongestWord(wire::Reader& in);
    void FirstClause(wire::Reader& in);
    void Synth(wire::Reader& in, bool ssml);
    // eSpeak reads phoneme input ("[[...]]") as its last request asked, its
    // measure too: an empty request with these flags comes first.
    void ReadAs(unsigned flags);
    void Answer(int64_t value, int64_t second = 0);

    static int OnSynth(short* samples, int count, espeak_EVENT* events);

    MessageStream& stream_;
    const EspeakLibrary* espeak_ = nullptr;
    std::string loadError_;
    bool initialised_ = false;
    std::string voice_;   // the voice key in force
    long lastFlags_ = -1; // flags of the last synthesis
};

} // namespace kel::espeak
