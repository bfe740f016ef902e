#pragma once
// Takes a synthesizer's audio, resamples it to the instance's rate, applies
// the volume (limited, so that no gain clips) and hands it to the client's callback in the client's buffer:
// full buffers as they fill, the rest when flushed (before an index reply and
// at the end of synthesis), so every index reply stands at the exact sample
// where its mark is.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/peak_limiter.h"
#include "platform/audio/resampler.h"

#include "platform/eci/eci.h"

namespace kel::eci {

struct Client {
    ECIHand hand = nullptr;
    ECICallback callback = nullptr;
    void* data = nullptr;
    short* buffer = nullptr;
    int size = 0;
};

class AudioOutput {
public:
    // stop answers true when the synthesis must end (the instance is being
    // deleted). converter is the instance's, kept from one synthesis to the
    // next and started afresh for each; made here when missing or for
    // another rate.
    AudioOutput(const Client& client, int outputRate, std::unique_ptr<kel::audio::Resampler>& converter,
                std::function<bool()> stop);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Starts a run of audio at nativeRate, heard in the band of bandRate (0:
    // all of it); false when no converter can be made.
    bool StartRun(int nativeRate, double gain, int bandRate = 0);
    // False once the client aborted or synthesis must stop.
    bool Write(const short* samples, int count);
    // Takes out what the converter still holds of the run.
    bool EndRun();
    bool Flush();
    bool Index(int value);

    bool Stopped() const { return stopped_; }
    int64_t Delivered() const { return delivered_; }

private:
    bool Emit(const float* samples, size_t count);
    bool Deliver(int message, long lParam);

    Client client_;
    int outputRate_;
    std::function<bool()> stop_;
    std::unique_ptr<kel::audio::Resampler>& converter_;
    bool passes_ = true; // the run is at the output rate already
    float gain_ = 1.0f;
    int fill_ = 0;
    int64_t delivered_ = 0;
    bool stopped_ = false;
    std::vector<float> converted_;
    kel::audio::PeakLimiter limiter_;
};

} // namespace kel::eci
