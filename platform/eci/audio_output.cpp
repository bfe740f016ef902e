#include "platform/eci/audio_output.h"

#include <algorithm>
#include <cmath>

namespace kel::eci {

AudioOutput::AudioOutput(const Client& client, int outputRate, std::unique_ptr<kel::audio::Resampler>& converter,
                         std::function<bool()> stop)
    : client_(client), outputRate_(outputRate), stop_(std::move(stop)), converter_(converter), limiter_(outputRate) {
    // Each synthesis starts as a new converter would, so the same text always
    // gives the same samples; its runs then end in silence.
    if (converter_) converter_->Restart();
}

AudioOutput::~AudioOutput() = default;

bool AudioOutput::StartRun(int nativeRate, double gain, int bandRate) {
    gain_ = static_cast<float>(gain);
    if (nativeRate <= 0) return false;
    passes_ = nativeRate == outputRate_;
    if (passes_) return true;
    // A band at or above both rates is no band: the converter passes it all.
    if (bandRate >= std::min(nativeRate, outputRate_)) bandRate = 0;
    if (!converter_ || converter_->InputRate() != nativeRate || converter_->OutputRate() != outputRate_ ||
        converter_->BandRate() != bandRate) {
        converter_ = kel::audio::Resampler::Make(nativeRate, outputRate_, nullptr, bandRate);
        return converter_ != nullptr;
    }
    converter_->Reset();
    return true;
}

bool AudioOutput::Write(const short* samples, int count) {
    if (stopped_) return false;
    if (count <= 0) return true;
    converted_.clear();
    if (passes_) {
        kel::audio::ShortToFloat(reinterpret_cast<const int16_t*>(samples), static_cast<size_t>(count), converted_);
    } else if (!converter_ || !converter_->Process(reinterpret_cast<const int16_t*>(samples), static_cast<size_t>(count), converted_)) {
        return false;
    }
    return Emit(converted_.data(), converted_.size());
}

bool AudioOutput::EndRun() {
    if (stopped_) return false;
    if (passes_ || !converter_) return true;
    converted_.clear();
    if (!converter_->Drain(converted_)) return false;
    return Emit(converted_.data(), converted_.size());
}

bool AudioOutput::Emit(const float* samples, size_t count) {
    for (size_t i = 0; i < count;) {
        if (stopped_) return false;
        if (!client_.buffer || client_.size <= 0) return !stopped_;
        // As much as fills the client's buffer, at the volume's gain.
        const size_t n = std::min(count - i, static_cast<size_t>(client_.size - fill_));
        limiter_.Apply(samples + i, n, gain_, reinterpret_cast<int16_t*>(client_.buffer) + fill_);
        fill_ += static_cast<int>(n);
        i += n;
        if (fill_ == client_.size && !Flush()) return false;
    }
    return !stopped_;
}
bool AudioOutput::Flush() {
    if (stopped_) return false;
    if (fill_ == 0) return true;
    int count = fill_;
    fill_ = 0;
    delivered_ += count;
    return Deliver(ECI_MSG_WAVEFORM_BUFFER, count);
}

bool AudioOutput::Index(int value) {
    if (!Flush()) return false;
    return Deliver(ECI_MSG_INDEX_REPLY, value);
}

bool AudioOutput::Deliver(int message, long lParam) {
    if (stop_ && stop_()) {
        stopped_ = true;
        return false;
    }
    if (!client_.callback) return true;
    if (client_.callback(client_.hand, message, lParam, client_.data) == ECI_DATA_ABORT) stopped_ = true;
    return !stopped_;
}

} // namespace kel::eci
