#include "bench/speak-bench/audio_receiver.h"

#include <cstring>

namespace bench {

AudioReceiver::AudioReceiver(uint64_t abortAtByte) : abortAtByte_(abortAtByte) {
    if (abortAtByte_ == 0) return;
    aborter_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return finished_ || Bytes() >= abortAtByte_; });
        if (finished_) return;
        abortTime_ = Clock::now();
        abort_.store(true, std::memory_order_release);
    });
}

AudioReceiver::~AudioReceiver() { Finish(); }

void AudioReceiver::Receive(const void* data, size_t bytes) {
    if (!data || bytes == 0) return;
    if (Bytes() == 0) firstAudio_ = Clock::now();
    if (buffer_.size() < bytes) buffer_.resize(bytes);
    std::memcpy(buffer_.data(), data, bytes);
    const uint64_t total = bytes_.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    if (abortAtByte_ && total >= abortAtByte_ && !AbortAsked()) {
        std::lock_guard lock(mutex_);
        changed_.notify_one();
    }
}

void AudioReceiver::Finish() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_one();
    if (aborter_.joinable()) aborter_.join();
}

Run AudioReceiver::Finish(Clock::time_point requested, Clock::time_point returned) {
    Finish();
    Run r;
    r.requested = requested;
    r.returned = returned;
    r.firstAudio = FirstAudio();
    r.bytes = Bytes();
    r.abortWasAsked = AbortAsked();
    r.abortAsked = AbortTime();
    return r;
}

} // namespace bench
