#pragma once
// What a host does with the audio of a request: each block is copied into a
// buffer the host owns. The receiver also notes when the first audio came
// and, when a request is to be aborted, asks for the abort from a thread of
// its own once the audio has reached a given point, as a client that stops
// the speech from its own thread; the engine sees the request at its next
// look (SAPI's GetActions, or the answer of eSpeak's callback).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/speak-bench/measure.h"

namespace bench {

class AudioReceiver {
public:
    // abortAtByte: ask for the abort once this many bytes came (0: never).
    explicit AudioReceiver(uint64_t abortAtByte = 0);
    ~AudioReceiver();
    AudioReceiver(const AudioReceiver&) = delete;
    AudioReceiver& operator=(const AudioReceiver&) = delete;

    void Receive(const void* data, size_t bytes);
    bool AbortAsked() const { return abort_.load(std::memory_order_acquire); }
    // The request returned: the aborting thread ends.
    void Finish();
    // Finish, and the request's run from when it was made and returned.
    Run Finish(Clock::time_point requested, Clock::time_point returned);

    uint64_t Bytes() const { return bytes_.load(std::memory_order_relaxed); }
    Clock::time_point FirstAudio() const { return firstAudio_; }
    // When the abort was asked; valid when AbortAsked().
    Clock::time_point AbortTime() const { return abortTime_; }

private:
    std::vector<uint8_t> buffer_;
    std::atomic<uint64_t> bytes_ {0};
    Clock::time_point firstAudio_ {};
    const uint64_t abortAtByte_;
    std::atomic<bool> abort_ {false};
    Clock::time_point abortTime_ {};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool finished_ = false;
    std::thread aborter_;
};

} // namespace bench
