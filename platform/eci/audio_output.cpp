#include "platform/eci/audio_output.h"

#include <algorithm>
#include <cmath>

namespace kel::eci {
namespace {

constexpr long kChunkFrames = 4096;

} // namespace

AudioOutput::AudioOutput(const Client& client, int outputRate, std::function<bool()> stop)
    : client_(client), outputRate_(outputRate), stop_(std::move(stop)), output_(kChunkFrames) {}

AudioOutput::~AudioOutput() {
    if (converter_) src_delete(converter_);
}

bool AudioOutput::StartRun(int nativeRate, double gain) {
    gain_ = gain;
    if (nativeRate <= 0) return false;
    ratio_ = static_cast<double>(outputRate_) / nativeRate;
    if (ratio_ == 1.0) return true;
    if (!converter_) {
        int error = 0;
        converter_ = src_new(SRC_SINC_MEDIUM_QUALITY, 1, &error);
        if (!converter_) return false;
    } else {
        src_reset(converter_);
    }
    return true;
}

bool AudioOutput::Write(const short* samples, int count) {
    if (stopped_) return false;
    if (count <= 0) return true;
    input_.resize(static_cast<size_t>(count));
    src_short_to_float_array(samples, input_.data(), count);
    if (ratio_ == 1.0) return Emit(input_.data(), count);
    return Convert(input_.data(), count, false);
}

bool AudioOutput::EndRun() {
    if (stopped_) return false;
    if (ratio_ == 1.0) return true;
    return Convert(nullptr, 0, true);
}

bool AudioOutput::Convert(const float* input, long frames, bool endOfInput) {
    SRC_DATA data {};
    data.data_in = input;
    data.input_frames = frames;
    data.src_ratio = ratio_;
    data.end_of_input = endOfInput ? 1 : 0;
    for (;;) {
        data.data_out = output_.data();
        data.output_frames = kChunkFrames;
        data.input_frames_used = 0;
        data.output_frames_gen = 0;
        if (src_process(converter_, &data) != 0) return false;
        if (data.output_frames_gen > 0 && !Emit(output_.data(), data.output_frames_gen)) return false;
        data.data_in += data.input_frames_used;
        data.input_frames -= data.input_frames_used;
        if (data.output_frames_gen == 0 && (data.input_frames == 0 || data.input_frames_used == 0)) return true;
    }
}

bool AudioOutput::Emit(const float* samples, long count) {
    for (long i = 0; i < count; ++i) {
        if (stopped_) return false;
        if (!client_.buffer || client_.size <= 0) continue;
        long value = std::lround(samples[i] * gain_ * 32768.0);
        client_.buffer[fill_++] = static_cast<short>(std::clamp(value, -32768L, 32767L));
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
